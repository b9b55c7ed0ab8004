// Title, codename and briefing: from the title screen to "Take Assignment", and "Play again".
#include "core/form/form.h"

namespace kelvarn {

namespace {

constexpr const char* codenamePrompt = "Enter Your Codename";
constexpr int messageLines = 5;
constexpr int messagePause = 250;
// TranslationLines holds seven strings, so a larger count would write past its end.
constexpr int translationLines = 7;
constexpr int translationPause = 500;
constexpr int assignmentLines = 9;
constexpr int assignmentPause = 250;
constexpr int assignmentMemoHeight = 155;

} // namespace

void TForm1::enterOnWindow() {
    labentername.Visible = true;
    labentername.Caption = codenamePrompt;
    labBegin.Visible = false;
    edtentername.Visible = true;
}

void TForm1::edtenternameKeyPress(char& key) {
    // Any other key leaves at once with key unchanged; only a carriage return accepts the name.
    if (key != '\r') return;
    Codename = edtentername.Text;
    edtentername.Visible = false;
    labentername.Visible = false;
    Label1.Visible = false;
    // Both memos are emptied because Memotrans starts with one blank line and an earlier round may
    // have left text in either.
    MemoCoded.Clear();
    Memotrans.Clear();
    Label3.Visible = true;
    Label3.Caption = "At 7:15 this morning we have intercepted a coded message:";
    // The two files are only bound here. btnshowClick and btndecodeClick open them, so this
    // handler has to run first.
    Bind(CodedFile, "coded.txt");
    Bind(TranslationFile, "translation.txt");
    btnshow.Visible = true;
}

void TForm1::btnshowClick() {
    Open(CodedFile);
    MemoCoded.Visible = true;
    for (int i = 0; i < messageLines; ++i) {
        // Each line is kept in the form and shown before the next is read, so an error partway
        // leaves the earlier lines in place.
        CodedLines[static_cast<std::size_t>(i)] = ReadLine(CodedFile);
        MemoCoded.Add(CodedLines[static_cast<std::size_t>(i)]);
        // "Decode" comes with the first line and is shown again with each further one.
        btndecode.Visible = true;
        platform_.Sleep(messagePause);
    }
}

// The file is opened before anything is shown, so a failed open changes no control. "btnAss"
// appears before the first line is read and therefore stays available if a later read fails.
void TForm1::btndecodeClick() {
    Open(TranslationFile);
    Memotrans.Visible = true;
    labdecoding.Caption = "decoding complete";
    btnAss.Visible = true;
    for (int i = 0; i < translationLines; ++i) {
        TranslationLines[static_cast<std::size_t>(i)] = ReadLine(TranslationFile);
        Memotrans.Add(TranslationLines[static_cast<std::size_t>(i)]);
        platform_.Sleep(translationPause);
    }
}

void TForm1::btnAssClick() {
    MemoCoded.Clear();
    Memotrans.Visible = false;
    btnshow.Visible = false;
    btndecode.Visible = false;
    Label3.Visible = false;
    btnAss.Visible = false;
    labdecoding.Visible = false;
    // The memo grows from 129 to make room for ten lines, the welcome and the nine read below.
    MemoCoded.Height = assignmentMemoHeight;
    MemoCoded.Add("Welcome " + Codename + ".");
    // BriefingFile is shared: Timer1Timer binds it to another text on every tick of the flight.
    Bind(BriefingFile, "assignment.txt");
    Open(BriefingFile);
    for (int i = 0; i < assignmentLines; ++i) {
        MemoCoded.Add(ReadLine(BriefingFile));
        platform_.Sleep(assignmentPause);
    }
    // Shown only once all nine lines are in, so a read error keeps the flight from being started
    // here.
    btntake.Visible = true;
}

// Starts the flight by enabling Timer1, whose ticks move Heli on from its current Left; no
// position is set here.
void TForm1::btntakeClick() {
    Timer1.Enabled = true;
    Heli.Visible = true;
    Boston.Visible = true;
    MemoCoded.Visible = false;
    btntake.Visible = false;
}

// Returns straight to the codename entry. The box is emptied so that the next name does not begin
// with the old one.
void TForm1::btnagainClick() {
    labentername.Visible = true;
    labentername.Caption = codenamePrompt;
    edtentername.Visible = true;
    edtentername.Text.clear();
    Label1.Visible = false;
    labBegin.Caption = pressEnter;
    labBegin.Visible = false;
    btnagain.Visible = false;
}

} // namespace kelvarn
