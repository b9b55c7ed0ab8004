// The view comes here.
