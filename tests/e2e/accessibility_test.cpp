// What a screen reader hears of the main window, through oleacc as it asks: every child
// window's role, state, name, default action and shortcut; the version display's hint and
// the folder's full path as descriptions; a default action done; oleacc loaded by the
// first question only. It asks the focus, which is the foreground window's, so it runs
// alone.
#include <windows.h>
// After windows.h:
#include <ole2.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "tests/e2e/support/child_windows.h"
#include "tests/e2e/support/environment.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/files.h"
#include "tests/e2e/support/game_folder.h"
#include "tests/e2e/support/keyboard.h"
#include "tests/e2e/support/korvelle_window.h"
#include "tests/e2e/support/message_box.h"
#include "tests/e2e/support/screenshot.h"
#include "tests/e2e/support/text.h"
#include "tests/e2e/support/wait.h"

namespace korvelle::e2e {
namespace {

namespace id = app::control_id;

// These two are version indexes, as GameFolder::create and payloadFile take them, not version
// numbers.
constexpr int k1151 = 9;
constexpr int k114 = 7;
// The count of 2 follows from the two files SetUp overwrites. This string must stay above
// kChildren, which keeps its c_str() and is initialized after it in file order.
const std::wstring kNote = L"1.15.1（2 个文件不符，转换即可修复）";
// One line for each file that SetUp swaps, with the level it really is; a change to the swapped
// files changes this and kNote together.
const std::wstring kHint = L"Patch_rt.mpq：1.14\r\nSTORM.DLL：1.14";

struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// Takes over the string and frees it, so the caller must not use it afterwards. A null string,
// which oleacc may give with a success code, becomes an empty one.
std::wstring takeText(BSTR text) {
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// What oleacc tells about one child window's client object.
struct Heard {
    // A question that fails leaves its field at the default, so a failure shows up in the
    // comparisons as role 0, state 0 or an empty text.
    long role = 0;
    long state = 0;
    std::wstring name;
    std::wstring description;
    std::wstring defaultAction;
    std::wstring shortcut;
};

// Holds one reference to a window's client object from construction to destruction. The tests make
// one for each question and drop it at once, so no interface pointer outlives the COM scope of the
// fixture.
class Accessible {
public:
    // Throws when there is no object, so the other methods can use object_ without a check.
    explicit Accessible(HWND window) {
        const HRESULT result =
            AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&object_));
        if (FAILED(result) || !object_)
            throw std::runtime_error("AccessibleObjectFromWindow failed for " +
                                     toUtf8(nameWindow(window)));
    }
    ~Accessible() {
        if (object_) object_->Release();
    }
    // A copy would release the same reference a second time.
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    Heard heard() const {
        VARIANT self{};
        self.vt = VT_I4;
        // CHILDID_SELF asks about the window's object itself, not about one of its numbered parts.
        self.lVal = CHILDID_SELF;
        Heard heard;
        VARIANT value{};
        // A role may also come back as a string, so the number is read only when the variant says
        // it holds one. The variant is cleared before it is used for the next question.
        if (SUCCEEDED(object_->get_accRole(self, &value)) && value.vt == VT_I4)
            heard.role = value.lVal;
        VariantClear(&value);
        if (SUCCEEDED(object_->get_accState(self, &value)) && value.vt == VT_I4)
            heard.state = value.lVal;
        VariantClear(&value);
        BSTR text = nullptr;
        if (SUCCEEDED(object_->get_accName(self, &text))) heard.name = takeText(text);
        // takeText has freed the last string, so the pointer goes back to null before each call
        // and cannot be freed twice.
        text = nullptr;
        if (SUCCEEDED(object_->get_accDescription(self, &text))) heard.description = takeText(text);
        text = nullptr;
        if (SUCCEEDED(object_->get_accDefaultAction(self, &text)))
            heard.defaultAction = takeText(text);
        text = nullptr;
        if (SUCCEEDED(object_->get_accKeyboardShortcut(self, &text)))
            heard.shortcut = takeText(text);
        return heard;
    }

    // Hands back the raw result, because the tests tell a done action (S_OK) from an object that
    // has none (DISP_E_MEMBERNOTFOUND).
    HRESULT doDefaultAction() const {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return object_->accDoDefaultAction(self);
    }

private:
    IAccessible* object_ = nullptr;
};

// Asks through a new object each time, so a call repeated inside waitUntil reads the state of that
// moment.
Heard heardOf(HWND window) { return Accessible(window).heard(); }

// Looks through a snapshot of the modules loaded in the other process. It shows one moment only,
// so the answer can change with the next call.
bool processHasModule(DWORD processId, const std::wstring& moduleName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) fail(L"CreateToolhelp32Snapshot failed");
    MODULEENTRY32W entry{};
    // Module32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &entry); more && !found;
         more = Module32NextW(snapshot, &entry)) {
        // Module names are compared without regard to case, as Windows treats file names.
        found = _wcsicmp(entry.szModule, moduleName.c_str()) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

constexpr long kButton = ROLE_SYSTEM_PUSHBUTTON;
constexpr long kLink = ROLE_SYSTEM_LINK;
constexpr long kText = ROLE_SYSTEM_STATICTEXT;
constexpr long kGroup = ROLE_SYSTEM_GROUPING;
constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;
constexpr long kFocused = STATE_SYSTEM_FOCUSED;
constexpr long kDefault = STATE_SYSTEM_DEFAULT;
constexpr long kReadOnly = STATE_SYSTEM_READONLY;
constexpr long kLinked = STATE_SYSTEM_LINKED;
constexpr long kUnavailable = STATE_SYSTEM_UNAVAILABLE;
// The states this table speaks of; the rest (hot tracking, pressed) follow the pointer.
constexpr long kStatesChecked =
    kFocusable | kFocused | kDefault | kReadOnly | kLinked | kUnavailable | STATE_SYSTEM_INVISIBLE;

// One row of the table for one child window. An empty action or shortcut means that none may be
// heard, and the state must match exactly within kStatesChecked: an extra bit fails as much as a
// missing one.
struct ExpectedChild {
    const wchar_t* control;
    int id;
    long role;
    long state;
    const wchar_t* name;  // nullptr: the window text, checked below
    const wchar_t* defaultAction;
    const wchar_t* shortcut;
};

const wchar_t* const kPress = L"按下";
const wchar_t* const kOpen = L"打开";

// At start-up, the focus on btn1, in a 1.15.1 folder with two files of 1.14.
const ExpectedChild kChildren[] = {
    {L"lbl1", id::lbl1, kLink, kLinked | kFocusable, nullptr, kOpen, L""},
    {L"lbl3", id::lbl3, kText, kReadOnly, L"游戏目录:", L"", L""},
    {L"lbl4", id::lbl4, kText, kReadOnly, L"游戏版本:", L"", L""},
    {L"lbl5", id::lbl5, kLink, kLinked | kFocusable, nullptr, kOpen, L""},
    {L"lbl6", id::lbl6, kText, kReadOnly | kFocusable, kNote.c_str(), L"", L""},
    {L"btn1", id::btn1, kButton, kFocusable | kFocused, L"转换为 1.15.1", kPress, L""},
    {L"btn2", id::btn2, kButton, kFocusable, L"转换为 1.13e", kPress, L""},
    {L"RzButton1", id::RzButton1, kButton, kFocusable, L"转换为 1.08B", kPress, L""},
    {L"btn3", id::btn3, kButton, kFocusable, L"转换为 1.10", kPress, L""},
    {L"btn4", id::btn4, kButton, kFocusable, L"导入注册表", kPress, L""},
    {L"btn5", id::btn5, kButton, kFocusable, L"转换为 sc 1.16.1", kPress, L""},
    {L"btn6", id::btn6, kButton, kFocusable, L"转换为 1.15.3", kPress, L""},
    {L"btn7", id::btn7, kButton, kFocusable, L"转换为 1.14", kPress, L""},
    {L"btn8", id::btn8, kButton, kFocusable, L"转换为 1.11", kPress, L""},
    {L"btn9", id::btn9, kButton, kFocusable, L"转换为 1.13", kPress, L""},
    {L"btn10", id::btn10, kButton, kFocusable, L"转换为 1.12", kPress, L""},
    {L"btn11", id::btn11, kButton, kFocusable, L"转换为 1.09", kPress, L""},
    {L"btn12", id::btn12, kButton, kFocusable, L"转换为 1.15", kPress, L""},
    {L"btn13", id::btn13, kButton, kFocusable, L"转换为 1.13F", kPress, L""},
    {L"rzgrpbx1", id::rzgrpbx1, kGroup, kFocusable, L"注意", L"", L""},
    {L"lbl2", id::lbl2, kText, kReadOnly,
     L"在使用前请将本工具放置到《星际争霸》的根目录下,\r\n或者在运行的时候手动指定根目录。", L"",
     L""},
    {L"RzButton2", id::RzButton2, kButton, kFocusable | kDefault, L"还原最初版本", kPress, L"Esc"},
    {L"btn14", id::btn14, kButton, kFocusable | kDefault, L"运行星际", kPress, L""},
};

// Turns state bits into words in the order of the list, so that a failed comparison can be read:
// read-only with focusable gives "focusable read-only", and no known bit gives "-". The test
// compares these texts, so a bit added to kStatesChecked must be named here too, or a difference
// in it would go unseen.
std::wstring stateText(long state) {
    const std::pair<long, const wchar_t*> names[] = {{kFocusable, L"focusable"},
                                                     {kFocused, L"focused"},
                                                     {kDefault, L"default"},
                                                     {kReadOnly, L"read-only"},
                                                     {kLinked, L"linked"},
                                                     {kUnavailable, L"unavailable"},
                                                     {STATE_SYSTEM_INVISIBLE, L"invisible"}};
    std::wstring text;
    for (auto [bit, name] : names) {
        if (state & bit) text += (text.empty() ? L"" : L" ") + std::wstring(name);
    }
    return text.empty() ? L"-" : text;
}

// Gives each test its own game folder and program, in the very state kChildren describes.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A long folder, deep and with an "&": more than the directory display shows.
        const std::wstring longName =
            L"Games & Mods\\Blizzard Entertainment\\StarCraft Brood War Collection\\"
            L"Patches and older versions kept for the ladder\\1.16.1 as released\\StarCraft";
        game_.emplace(
            GameFolder::create({.name = longName, .versionIndex = k1151, .withKorvelle = true}));
        // Files 2 and 5, the Patch_rt.mpq and STORM.DLL of kHint, are replaced before the program
        // starts, so the version it first shows already counts them as odd.
        for (int number : {2, 5})
            writeFileBytes(game_->gameFile(number), readFileBytes(payloadFile(k114, number)));
        korvelle_.emplace(*game_);
        // The table expects this note as a name, so no question may be asked before the display
        // has it.
        waitForText(korvelle_->versionDisplay(), kNote);
        // The focus is the active window's: on btn1 only while the window is in front.
        bringToForeground(korvelle_->window);
        waitForFocus(korvelle_->window, korvelle_->control(id::btn1));
    }

    // Members go in reverse order: the program's window first, then the folder it was started
    // from, and COM last.
    ComScope com_;
    std::optional<GameFolder> game_;
    std::optional<KorvelleWindow> korvelle_;
};

TEST_F(AccessibilityTest, EveryChildWindowSaysItsRoleStateAndName) {
    // COM and oleacc wait for the first question.
    EXPECT_FALSE(processHasModule(korvelle_->app.processId(), L"oleacc.dll"));

    // The loop below goes through the table alone, so the count is what catches a child window
    // that has no row in it.
    const std::vector<ChildWindow> children = childWindows(korvelle_->window);
    EXPECT_EQ(children.size(), std::size(kChildren)) << toUtf8(describeChildren(korvelle_->window));
    std::wstring table = L"\ncontrol    role  state                      name\n";
    for (const ExpectedChild& expected : kChildren) {
        SCOPED_TRACE(toUtf8(expected.control));
        const HWND window = korvelle_->control(expected.id);
        const Heard heard = heardOf(window);
        // Collects what was heard, with names cut to 40 characters. It is printed for reading and
        // decides nothing.
        table += std::wstring(expected.control) + L"  " + std::to_wstring(heard.role) + L"  " +
                 stateText(heard.state) + L"  " + heard.name.substr(0, 40) + L"\n";
        EXPECT_EQ(heard.role, expected.role);
        // The mask drops the states that depend on the pointer, which would make the result vary
        // from run to run.
        EXPECT_EQ(stateText(heard.state & kStatesChecked), stateText(expected.state));
        // Rows without a fixed name, the two links, must say the text their window holds.
        EXPECT_EQ(heard.name, expected.name ? std::wstring(expected.name) : windowText(window));
        EXPECT_EQ(heard.defaultAction, expected.defaultAction);
        EXPECT_EQ(heard.shortcut, expected.shortcut);
    }
    std::cout << toUtf8(table);
    // The questions above made the program load it; together with the check at the start this
    // shows that asking is what brings it in.
    EXPECT_TRUE(processHasModule(korvelle_->app.processId(), L"oleacc.dll"));

    // The descriptions: what the odd files are, and the whole folder as it stands.
    EXPECT_EQ(heardOf(korvelle_->versionDisplay()).description, kHint);
    const Heard folder = heardOf(korvelle_->directoryDisplay());
    // The name is the full path as well, although the display draws a shortened one.
    EXPECT_EQ(folder.name, game_->pathWithBackslash());
    EXPECT_EQ(folder.description, game_->pathWithBackslash());
    // Makes sure the path is long enough to matter. The name given in SetUp has 142 characters, so
    // the rest must come from the folder above it and the closing backslash.
    EXPECT_GT(folder.description.size(), 150u);
    // What the display draws of it, for a person to look at: drive, "...", the folder's name.
    Screenshot::ofDrawnClientArea(korvelle_->directoryDisplay())
        .saveBmp(scratchFolder() + L"\\long-folder.bmp");
    // A plain label has nothing to add to its name, so its description stays empty.
    EXPECT_EQ(heardOf(korvelle_->control(id::lbl3)).description, L"");
}

TEST_F(AccessibilityTest, ButtonsAreUnavailableWhileABoxIsOpenAndLinksOpenAsTheirAction) {
    // The restore's box over the window: nothing can be pressed until it closes.
    clickButton(korvelle_->control(id::RzButton2));
    // The box must be up before the state is read, or btn1 could still answer as available.
    const MessageBoxWindow box = waitForMessageBox(korvelle_->app.processId());
    EXPECT_TRUE(heardOf(korvelle_->control(id::btn1)).state & kUnavailable);
    box.press(IDOK);
    // The window is enabled again some time after the press, so the state is polled instead of
    // read once.
    waitUntil([&] { return !(heardOf(korvelle_->control(id::btn1)).state & kUnavailable); },
              L"btn1 available again once the box closed");

    // The site link's default action opens the site.
    EXPECT_EQ(Accessible(korvelle_->control(id::lbl1)).doDefaultAction(), S_OK);
    // The link opens in another process, so the test waits for one line in the browser log before
    // it looks at the address.
    const std::vector<std::wstring> opened = waitForBrowserLogLines(1);
    // A search from the end limited to position 0 finds the text only at the start, so this
    // accepts http and https alike.
    EXPECT_EQ(opened.front().rfind(L"http", 0), 0u) << toUtf8(opened.front());
    // The visited state may come later than the log line, so it is waited for as well.
    waitUntil(
        [&] { return (heardOf(korvelle_->control(id::lbl1)).state & STATE_SYSTEM_TRAVERSED) != 0; },
        L"the site link visited");
    // A static text has no action to do.
    EXPECT_EQ(Accessible(korvelle_->control(id::lbl3)).doDefaultAction(), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
}  // namespace korvelle::e2e
