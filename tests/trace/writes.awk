# Reads a trace written by `strace -f -e trace=%file,...` and prints every call, made between the
# marks "/kelvarn-trace/the-game-begins" and "/kelvarn-trace/the-game-ends", that writes to
# the disk or asks to: an open for writing, creating or truncating, and every create, rename,
# link, unlink, mkdir, rmdir, truncate, mknod and change of mode, owner, times or attributes.
# Opens of standard output and error are allowed. The last line is a summary:
#   marks BEGINS ENDS reads NAME... writes N
# where NAME... lists the story files opened for reading between the marks.
BEGIN {
    inside = 0
    begins = 0
    ends = 0
    writes = 0
    story = "coded.txt translation.txt assignment.txt explanation.txt codedoor1.txt " \
            "codedoor2.txt Cubenumbers.txt theirplan.txt"
    n = split(story, stories, " ")
    changing = "^(creat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|" \
               "unlinkat|mkdir|mkdirat|rmdir|truncate|truncate64|ftruncate|ftruncate64|mknod|" \
               "mknodat|chmod|fchmod|fchmodat|chown|lchown|fchown|fchownat|utime|utimes|" \
               "futimesat|utimensat|setxattr|lsetxattr|fsetxattr|removexattr|lremovexattr|" \
               "fremovexattr|swapon|swapoff|mount|umount2|pivot_root|chroot|acct|quotactl)$"
}

{
    line = $0
    # Drop the process id that -f puts first.
    sub(/^[0-9]+ +/, "", line)
    # A call that another process interrupted is told again as "<... NAME resumed>": its
    # arguments were already seen in the first half.
    if (line ~ /^<\.\.\. /) next
    if (match(line, /^[a-z_0-9]+\(/) == 0) next
    call = substr(line, 1, RLENGTH - 1)

    if (line ~ /"\/kelvarn-trace\/the-game-begins"/) { inside = 1; begins++; next }
    if (line ~ /"\/kelvarn-trace\/the-game-ends"/) { inside = 0; ends++; next }
    if (!inside) next

    if (call ~ /^(open|openat|openat2|open_by_handle_at)$/) {
        path = ""
        if (match(line, /"([^"\\]|\\.)*"/)) path = substr(line, RSTART + 1, RLENGTH - 2)
        if (path ~ /^\/dev\/(stdout|stderr)$/ || path ~ /^\/proc\/self\/fd\/[12]$/) next
        if (line ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE/) {
            print "written: " line
            writes++
        } else {
            for (i = 1; i <= n; i++) {
                if (path == stories[i] || path ~ ("/" stories[i] "$")) read[stories[i]] = 1
            }
        }
        next
    }
    if (call ~ changing) {
        print "written: " line
        writes++
    }
}

END {
    list = ""
    for (i = 1; i <= n; i++) if (stories[i] in read) list = list " " stories[i]
    print "marks " begins " " ends " reads" list " writes " writes
}
