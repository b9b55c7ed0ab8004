/*
 * Carries the game's calls over to JavaScript and the answers back. The wrappers in kelvarn::page
 * turn strings and booleans into pointers and integers, and the snippets above them decode these
 * and call the page object. Text that comes back is allocated on the JavaScript side and goes
 * through take, which copies and frees it. Waiting and sleeping suspend the C++ caller on a
 * promise while the browser goes on running.
 */
#include "web/page.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>

// Each call goes to the page's view object, window.kelvarnPage (web/view.js). Strings come back
// in memory the game frees.

// clang-format off
EM_JS(void, kelvarn_page_layout, (const char* json), {
    kelvarnPage.layout(UTF8ToString(json));
});
EM_JS(void, kelvarn_page_render, (const char* json), {
    kelvarnPage.render(UTF8ToString(json));
});
// The C++ caller stays suspended until the promise settles, while the browser's event loop runs
// and can queue the very event waited for.
EM_ASYNC_JS(int, kelvarn_page_wait, (double timeout), {
    return await kelvarnPage.waitForEvent(timeout);
});
// lengthBytesUTF8 leaves out the closing zero, hence the extra byte: "é" takes two bytes in UTF-8,
// so n is 3. The caller owns the block.
EM_JS(char*, kelvarn_page_next, (), {
    const s = kelvarnPage.nextEvent();
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, kelvarn_page_drop, (), {
    kelvarnPage.dropWindowInput();
});
EM_JS(void, kelvarn_page_idle, (int idle), {
    kelvarnPage.setIdle(idle !== 0);
});
EM_ASYNC_JS(void, kelvarn_page_sleep, (double end), {
    await kelvarnPage.sleepUntil(end);
});
EM_JS(void, kelvarn_page_open_box, (const char* kind, const char* title, const char* text,
                                    const char* deflt, const char* again), {
    kelvarnPage.openBox(UTF8ToString(kind), UTF8ToString(title), UTF8ToString(text),
                        UTF8ToString(deflt), UTF8ToString(again));
});
// out is a byte address while HEAP32 counts in 4-byte integers, so address 4096 becomes index
// 1024. The caller provides room for six integers; fractions are cut off as they are stored.
EM_JS(void, kelvarn_page_geometry, (int* out), {
    const g = kelvarnPage.geometry();
    HEAP32.set([g.viewportWidth, g.viewportHeight, g.clientLeft, g.clientTop, g.boxWidth,
                g.boxHeight], out >> 2);
});
EM_JS(void, kelvarn_page_move_box, (int left, int top), {
    kelvarnPage.moveBox(left, top);
});
EM_ASYNC_JS(int, kelvarn_page_wait_box, (double timeout), {
    return await kelvarnPage.waitForBox(timeout);
});
EM_JS(int, kelvarn_page_box_accepted, (), {
    return kelvarnPage.boxAccepted() ? 1 : 0;
});
EM_JS(char*, kelvarn_page_box_text, (), {
    const s = kelvarnPage.boxText();
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(char*, kelvarn_page_focused, (), {
    const s = kelvarnPage.focused();
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, kelvarn_page_focus, (const char* name), {
    kelvarnPage.focus(UTF8ToString(name));
});
EM_JS(char*, kelvarn_page_apply_key, (const char* name, const char* key, int character), {
    const s = kelvarnPage.applyKey(UTF8ToString(name), UTF8ToString(key), character);
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, kelvarn_page_note, (const char* line), {
    kelvarnPage.note(UTF8ToString(line));
});
EM_JS(void, kelvarn_page_script, (const char* line, int kind), {
    kelvarnPage.script(UTF8ToString(line), kind);
});
// clang-format on

namespace kelvarn::page {

namespace {

// Takes ownership of a block from _malloc, which std::free can release. The copy is made before
// owned frees the block, and the block is freed even if copying throws. Null gives an empty
// string.
std::string take(char* text) {
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return owned ? std::string(owned.get()) : std::string();
}

} // namespace

void layout(const std::string& json) {
    kelvarn_page_layout(json.c_str());
}

void render(const std::string& json) {
    kelvarn_page_render(json.c_str());
}

bool waitForEvent(double timeoutMs) {
    return kelvarn_page_wait(timeoutMs) != 0;
}

std::string nextEvent() {
    return take(kelvarn_page_next());
}

void dropWindowInput() {
    kelvarn_page_drop();
}

void setIdle(bool idle) {
    kelvarn_page_idle(idle ? 1 : 0);
}

void sleepUntil(double end) {
    kelvarn_page_sleep(end);
}

// The pointers need to last only for this call: each text is decoded into a JavaScript string
// before the page object gets it.
void openBox(const char* kind, const std::string& title, const std::string& text,
             const std::string& deflt, const std::string& again) {
    kelvarn_page_open_box(kind, title.c_str(), text.c_str(), deflt.c_str(), again.c_str());
}

// The fields are filled by position, so the order here, in Geometry and in kelvarn_page_geometry
// must change together.
Geometry geometry() {
    std::array<int, 6> values{};
    kelvarn_page_geometry(values.data());
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

void moveBox(int left, int top) {
    kelvarn_page_move_box(left, top);
}

bool waitForBox(double timeoutMs) {
    return kelvarn_page_wait_box(timeoutMs) != 0;
}

bool boxAccepted() {
    return kelvarn_page_box_accepted() != 0;
}

std::string boxText() {
    return take(kelvarn_page_box_text());
}

std::string focused() {
    return take(kelvarn_page_focused());
}

void focus(const std::string& name) {
    kelvarn_page_focus(name.c_str());
}

std::string applyKey(const std::string& name, const std::string& key, int character) {
    return take(kelvarn_page_apply_key(name.c_str(), key.c_str(), character));
}

void note(const std::string& line) {
    kelvarn_page_note(line.c_str());
}

// The page receives the enumerator's number: Event is 0, Nested 1, Answer 2. Reordering ScriptLine
// changes what the page is told.
void script(const std::string& line, ScriptLine kind) {
    kelvarn_page_script(line.c_str(), static_cast<int>(kind));
}

double now() {
    return emscripten_get_now();
}

} // namespace kelvarn::page
