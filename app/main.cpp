#include "app/main.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "app/application.h"
#include "app/control_ids.h"
#include "app/dpi.h"
#include "app/error_reporting.h"
#include "app/fault_point.h"
#include "app/form_fonts.h"
#include "app/message_boxes.h"
#include "app/wording.h"
#include "operations/operations.h"
#include "payload/active_catalogue.h"
#include "shell/site_offer.h"
#include "switching/level_table.h"
#include "texts/say.h"
#include "window_words/window_box.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace korvelle::app {
namespace {

// Counts a handler as running for as long as it is on the stack.
class RunningOperation {
public:
    explicit RunningOperation(int& count) : count_(count) { ++count_; }
    ~RunningOperation() { --count_; }
    RunningOperation(const RunningOperation&) = delete;
    RunningOperation& operator=(const RunningOperation&) = delete;

private:
    int& count_;
};

using controls::Bounds;
using controls::FlatButton;
using controls::FontStyle;
using controls::Label;
using controls::LabelStyle;
using texts::TextId;

constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

constexpr COLORREF kBlue = RGB(0x00, 0x00, 0xFF);
constexpr COLORREF kRed = RGB(0xFF, 0x00, 0x00);

// A conversion button: its level's version index is its HelpContext.
struct ButtonRow {
    std::unique_ptr<FlatButton> TForm1::*member;
    int id;
    Bounds bounds;
    int versionIndex;
};

}  // namespace

TForm1::TForm1(Application& application, platform::Platform platform, const texts::Texts& words)
    : platform_(platform),
      words_(words),
      session_(platform.files, platform.registry, platform.payloads, platform.desktop,
               payload::activeCatalogue()) {
#ifdef KORVELLE_CHECK_EXECUTABLE_ONLY
    // The start-up benchmark's comparison build.
    session_.setFileChecking(switching::FileChecking::ExecutableOnly);
#endif
    createWindow(application);
    createControls();
    trimSystemMenu();
    HWND window = handle();
    runGuarded(window, [&] { FormCreate(); });
}

// Messages sent while the controls go away must not reach a half-destroyed window.
TForm1::~TForm1() { detach(); }

void TForm1::createWindow(Application& application) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowBase::windowProc;
    windowClass.hInstance = application.instance();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error(exceptionText(TextId::CannotRegisterMainWindowClass));

    // Made in its place at the system's DPI, so that its first size is its own: a
    // window made at no size and then placed costs Wine one more move of its own
    // and of its X window.
    dpi_ = systemDpi();
    // Centred on the whole virtual desktop, never off its top-left corner.
    SIZE size = windowSizeForClient(scaleToDpi(kClientWidth, dpi_), scaleToDpi(kClientHeight, dpi_),
                                    kWindowStyle, kWindowExStyle, dpi_);
    int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int left = desktopLeft + std::max<int>(0, (GetSystemMetrics(SM_CXVIRTUALSCREEN) - size.cx) / 2);
    int top = desktopTop + std::max<int>(0, (GetSystemMetrics(SM_CYVIRTUALSCREEN) - size.cy) / 2);
    const std::wstring caption = words_.windowCaption(payload::isSampleBuild());
    HWND window = CreateWindowExW(kWindowExStyle, kClassName, caption.c_str(), kWindowStyle, left,
                                  top, size.cx, size.cy, application.handle(), nullptr,
                                  application.instance(), creationParameter());
    if (!window) throw std::runtime_error(exceptionText(TextId::CannotCreateMainWindow));

    // The monitor it landed on may have another DPI.
    UINT placedDpi = dpiForWindow(window);
    if (placedDpi != dpi_) {
        dpi_ = placedDpi;
        size = windowSizeForClient(scaleToDpi(kClientWidth, dpi_), scaleToDpi(kClientHeight, dpi_),
                                   kWindowStyle, kWindowExStyle, dpi_);
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    application.setMainWindow(window);
}

void TForm1::createControls() {
    namespace id = control_id;
    HWND window = handle();
    const texts::Texts& words = words_;
    const FormFonts fonts = formFonts(script());

    lbl1 = std::make_unique<controls::LinkLabel>(
        window, id::lbl1, Bounds{280, 491, 118, 13}, words.siteLink(shell::siteAddress()),
        shell::siteHomePage(), platform_.desktop, fonts.form);
    lbl3 = std::make_unique<Label>(window, id::lbl3, Bounds{16, 8, 60, 13},
                                   words.text(TextId::GameDirLabel), fonts.form);
    lbl4 = std::make_unique<Label>(window, id::lbl4, Bounds{16, 27, 59, 13},
                                   words.text(TextId::GameVersionLabel), fonts.form);
    // The directory is drawn as it is: an "&" in it is no accelerator prefix. A long
    // one keeps its drive and its own name.
    lbl5 = std::make_unique<Label>(window, id::lbl5, Bounds{80, 8, 321, 13}, L"lbl5", fonts.form,
                                   LabelStyle{kBlue, true, false, true, true});
    lbl5->onClick = [this] { runGuarded(handle(), [&] { lbl5Click(); }); };
    lbl5Hint = std::make_unique<controls::Hint>(lbl5->hwnd());
    lbl6 = std::make_unique<Label>(window, id::lbl6, Bounds{81, 26, 272, 13}, L"lbl5",
                                   fonts.boldForm, LabelStyle{kRed});
    // What the files that do not belong to the level are; empty (no hint) otherwise.
    lbl6Hint = std::make_unique<controls::Hint>(lbl6->hwnd(), controls::Hint::WhileFocused::shown);

    // Conversion buttons carry their version index as HelpContext and take
    // their captions from the level table; btn4 (no level) imports the registry.
    constexpr int kNoLevel = -1;
    const ButtonRow rows[] = {
        {&TForm1::btn1, id::btn1, {227, 240, 160, 30}, 9},
        {&TForm1::btn2, id::btn2, {227, 288, 160, 30}, 11},
        {&TForm1::RzButton1, id::RzButton1, {32, 47, 160, 30}, 0},
        {&TForm1::btn3, id::btn3, {32, 95, 160, 30}, 2},
        {&TForm1::btn4, id::btn4, {227, 336, 160, 30}, kNoLevel},
        {&TForm1::btn5, id::btn5, {32, 335, 160, 30}, 12},
        {&TForm1::btn6, id::btn6, {32, 287, 160, 30}, 10},
        {&TForm1::btn7, id::btn7, {227, 192, 160, 30}, 7},
        {&TForm1::btn8, id::btn8, {227, 96, 160, 30}, 3},
        {&TForm1::btn9, id::btn9, {227, 144, 160, 30}, 5},
        {&TForm1::btn10, id::btn10, {32, 143, 160, 30}, 4},
        {&TForm1::btn11, id::btn11, {227, 48, 160, 30}, 1},
        {&TForm1::btn12, id::btn12, {32, 239, 160, 30}, 8},
        {&TForm1::btn13, id::btn13, {32, 191, 160, 30}, 6},
    };
    for (const ButtonRow& row : rows) {
        auto& member = this->*row.member;
        const bool converts = row.versionIndex != kNoLevel;
        const std::wstring caption =
            converts ? words.conversionButton(
                           switching::levels()[static_cast<std::size_t>(row.versionIndex)])
                     : words.text(TextId::RegistryButton);
        member = std::make_unique<FlatButton>(window, row.id, row.bounds, caption,
                                              converts ? row.versionIndex : 0, fonts.form);
        member->onClick = [this](FlatButton& sender) {
            runGuarded(handle(), [&] { RzButton1Click(sender); });
        };
        buttons_.push_back(member.get());
        focusOrder_.add(member->hwnd(), true);
    }
    btn4->onClick = [this](FlatButton&) { runGuarded(handle(), [&] { btn4Click(); }); };

    rzgrpbx1 =
        std::make_unique<controls::FlatGroupBox>(window, id::rzgrpbx1, Bounds{32, 408, 353, 78},
                                                 words.text(TextId::NoticeCaption), fonts.form);
    focusOrder_.add(rzgrpbx1->hwnd(), false);
    lbl2 = std::make_unique<Label>(rzgrpbx1->hwnd(), id::lbl2, Bounds{16, 16, 329, 57},
                                   words.text(TextId::NoticeText), fonts.notice,
                                   LabelStyle{CLR_INVALID, false, true, false});

    RzButton2 = std::make_unique<FlatButton>(window, id::RzButton2, Bounds{32, 377, 153, 25},
                                             words.text(TextId::RestoreButton), 0, fonts.form);
    RzButton2->onClick = [this](FlatButton&) { runGuarded(handle(), [&] { RzButton2Click(); }); };
    btn14 = std::make_unique<FlatButton>(window, id::btn14, Bounds{224, 377, 153, 25},
                                         words.text(TextId::RunGameButton), 0, fonts.form);
    btn14->onClick = [this](FlatButton&) { runGuarded(handle(), [&] { btn14Click(); }); };
    for (FlatButton* marked : {RzButton2.get(), btn14.get()}) {
        marked->setDefault(true);
        marked->setCancel(true);
        buttons_.push_back(marked);
        focusOrder_.add(marked->hwnd(), true);
    }
    // After the design's tab order, out of the arrow keys' way: the two links, and the
    // version display while it has a hint to show.
    focusOrder_.add(lbl5->hwnd(), true, false);
    focusOrder_.add(lbl1->hwnd(), true, false);
    focusOrder_.add(lbl6->hwnd(), false, false);
    for (Label* link : {lbl5.get(), static_cast<Label*>(lbl1.get())}) {
        link->setFocusable(true);
        link->setDefaultActionName(words.text(TextId::OpenAction));
    }
    for (FlatButton* button : buttons_)
        button->setDefaultActionName(words.text(TextId::PressAction));
    // Esc presses the first cancel button wherever the focus is.
    if (FlatButton* cancel = firstCancelButton()) cancel->setKeyboardShortcut(L"Esc");
}

void TForm1::applyDpi(UINT dpi) {
    dpi_ = dpi;
    for (controls::Control* control :
         std::initializer_list<controls::Control*>{lbl1.get(), lbl3.get(), lbl4.get(), lbl5.get(),
                                                   lbl6.get(), rzgrpbx1.get(), lbl2.get()}) {
        // Placing the window can move it to a monitor of another DPI before the
        // controls exist.
        if (control) control->applyDpi(dpi);
    }
    for (FlatButton* button : buttons_) button->applyDpi(dpi);
}

void TForm1::trimSystemMenu() {
    // A dialog's system menu: Move and Close.
    HMENU menu = GetSystemMenu(handle(), FALSE);
    for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    // Drop separators that no longer separate anything.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) continue;
        if (item.fType & MFT_SEPARATOR) {
            bool keep = position > 0 && position < GetMenuItemCount(menu) - 1;
            if (keep) {
                MENUITEMINFOW before{};
                before.cbSize = sizeof(before);
                before.fMask = MIIM_FTYPE;
                GetMenuItemInfoW(menu, static_cast<UINT>(position - 1), TRUE, &before);
                keep = !(before.fType & MFT_SEPARATOR);
            }
            if (!keep) DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
        }
    }
}

void TForm1::show() {
    HWND window = handle();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    showStartNote();
}

// Identification and the display of its result.

void TForm1::showIdentification(const switching::Identification& facts) {
    const texts::IdentificationTexts texts = words_.identification(facts);
    lbl5->setText(texts.directoryText);
    if (texts.directoryHint) {
        lbl5Hint->setText(*texts.directoryHint);
        lbl5->setDescription(*texts.directoryHint);
    }
    lbl6->setText(texts.versionText);
    lbl6Hint->setText(texts.versionHint);
    lbl6->setDescription(texts.versionHint);
    const bool versionHinted = !texts.versionHint.empty();
    focusOrder_.setTabStop(lbl6->hwnd(), versionHinted);
    lbl6->setFocusable(versionHinted);
}

void TForm1::vList() { showIdentification(session_.identify()); }

// Event handlers: ask the session, then show its outcome.

void TForm1::FormCreate() {
    const RunningOperation running(operations_);
    faultPoint("FormCreate");
    // Recovers an interrupted conversion or restore before anything reads the
    // files, identifies, and takes the first-time backup (it shows nothing).
    showStart(session_.start());
}

void TForm1::showStart(const switching::StartOutcome& outcome) {
    showIdentification(outcome.identification);
    // Another copy works on the folder: said where the level goes, until the
    // next button identifies again.
    if (outcome.folderBusy) lbl6->setText(words_.text(TextId::FolderBusyDisplay));
    // A linked temporary left alone, or files an undo kept aside: said once
    // the window is there.
    texts::Message recovery = texts::say::recovery(outcome.recovery);
    if (recovery.empty()) return;
    startNote_ = std::move(recovery);
    if (IsWindowVisible(handle())) showStartNote();
}

void TForm1::showStartNote() {
    if (startNote_.empty()) return;
    const texts::Message note = std::exchange(startNote_, texts::Message());
    showMessage(handle(), words_.render(note), MessageTone::Warning);
}

void TForm1::followFolder() {
    // A start still pending is tried again without waiting; otherwise the
    // folder is identified as it now is. No box either way.
    if (auto outcome = session_.finishStart(switching::LockWait::Never)) {
        showStart(*outcome);
        return;
    }
    vList();
}

bool TForm1::WindowAnswers::convertWithoutBackup(const switching::BackupCheck& check) {
    return askYesNoDefaultNo(
        form_.words_.render(texts::say::conversionWithoutBackupQuestion(check)), kApplicationTitle);
}

bool TForm1::WindowAnswers::restoreUnchecked() {
    return askYesNoDefaultNo(form_.words_.text(TextId::UncheckedRestoreQuestion),
                             kApplicationTitle);
}

bool TForm1::WindowAnswers::retryAsAdministrator(const operations::RetryOffer& offer) {
    // A refused registry write is said first, then the retry offered.
    if (offer.registry) {
        showErrorBox(form_.handle(),
                     form_.words_.render(texts::say::registryFailure(*offer.registry)));
        registryFailureShown = true;
    }
    const bool registry = offer.operation == elevation::ElevatedOperation::ImportRegistry;
    return askYesNo(form_.words_.render(
                        texts::say::elevationQuestion(registry, form_.session_.state().GameDir)),
                    kApplicationTitle);
}

bool TForm1::WindowAnswers::placeSiteShortcuts() {
    return askYesNo(form_.words_.text(TextId::SiteShortcutQuestion),
                    form_.words_.text(TextId::SiteShortcutCaption));
}

void TForm1::WindowAnswers::progress(const operations::Result& soFar) {
    if (soFar.start && !shownStart_) {
        shownStart_ = true;
        form_.showStart(*soFar.start);
    }
    if (soFar.located && !shownLocated_) {
        shownLocated_ = true;
        form_.showIdentification(*soFar.located);
        if (auto refusal = window_words::backupFolderRefusal(*soFar.located))
            showMessage(form_.handle(), form_.words_.render(refusal->message),
                        MessageTone::Warning);
    }
    if (soFar.elevationNotStarted && !shownNotStarted_) {
        shownNotStarted_ = true;
        showErrorBox(
            form_.handle(),
            form_.words_.render(texts::say::elevationNotStarted(*soFar.elevationNotStarted)));
    }
    // The elevated copy ran: the folder as it left it, before the question it met.
    if (soFar.child && soFar.after) form_.showIdentification(*soFar.after);
}

void TForm1::report(operations::Operation operation, const operations::Result& result,
                    bool registryFailureShown) {
    const window_words::WindowReport said =
        window_words::windowReport(operation, result, registryFailureShown);
    if (result.after && said.displayFirst) showIdentification(*result.after);
    if (said.box) showToned(handle(), words_.render(said.box->message), said.box->tone);
    if (result.after && !said.displayFirst) showIdentification(*result.after);
}

bool TForm1::FormCloseQuery() {
    bool canClose = true;
    const RunningOperation running(operations_);
    bool completed = runGuarded(handle(), [&] {
        faultPoint("FormCloseQuery");
        WindowAnswers answers(*this);
        platform::ErrorCode code = shell::OfferSiteShortcut(
            platform_.desktop, [&answers] { return answers.placeSiteShortcuts(); });
        if (code != platform::error::kSuccess) {
            showErrorBox(handle(), words_.systemError(code));
            canClose = false;
        }
    });
    return completed && canClose;
}

void TForm1::RzButton1Click(FlatButton& sender) {
    const RunningOperation running(operations_);
    faultPoint("RzButton1Click");
    ExtractRes(sender.helpContext());
}

void TForm1::ExtractRes(int versionIndex) {
    WindowAnswers answers(*this);
    operations::ElevatedCopy elevation(platform_.elevation, session_);
    report(operations::Operation::Convert,
           operations::convert(session_, versionIndex, answers, elevation, &platform_.fileDialog));
}

void TForm1::RzButton2Click() {
    const RunningOperation running(operations_);
    faultPoint("RzButton2Click");
    BackGame();
}

void TForm1::BackGame() {
    WindowAnswers answers(*this);
    operations::ElevatedCopy elevation(platform_.elevation, session_);
    report(operations::Operation::Restore,
           operations::restore(session_, answers, elevation, &platform_.fileDialog));
}

void TForm1::btn4Click() {
    const RunningOperation running(operations_);
    faultPoint("btn4Click");
    refReg();
}

void TForm1::refReg() {
    WindowAnswers answers(*this);
    operations::ElevatedCopy elevation(platform_.elevation, session_);
    const operations::Result result =
        operations::importRegistry(session_, answers, elevation, &platform_.fileDialog);
    report(operations::Operation::ImportRegistry, result, answers.registryFailureShown);
}

void TForm1::btn14Click() {
    const RunningOperation running(operations_);
    faultPoint("btn14Click");
    WindowAnswers answers(*this);
    report(operations::Operation::StartGame,
           operations::startGame(session_, answers, &platform_.fileDialog));
}

void TForm1::lbl5Click() {
    const RunningOperation running(operations_);
    faultPoint("lbl5Click");
    (void)operations::openFolder(session_);
}

// Keyboard.

FlatButton* TForm1::focusedButton() const {
    HWND focus = GetFocus();
    for (FlatButton* button : buttons_) {
        if (button->hwnd() == focus) return button;
    }
    return nullptr;
}

FlatButton* TForm1::firstDefaultButton() const {
    for (FlatButton* button : buttons_) {
        if (button->isDefault()) return button;
    }
    return nullptr;
}

FlatButton* TForm1::firstCancelButton() const {
    for (FlatButton* button : buttons_) {
        if (button->isCancel()) return button;
    }
    return nullptr;
}

bool TForm1::dialogKey(const MSG& message) {
    HWND window = handle();
    if (message.message != WM_KEYDOWN || !window) return false;
    if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
    if (GetKeyState(VK_MENU) < 0) return false;

    auto moveFocus = [](HWND target) {
        if (target) SetFocus(target);
        return true;
    };
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    HWND focus = GetFocus();
    switch (message.wParam) {
        case VK_TAB:
            return moveFocus(focusOrder_.next(focus, !shift, true));
        case VK_LEFT:
        case VK_UP:
            return moveFocus(focusOrder_.next(focus, false, false));
        case VK_RIGHT:
        case VK_DOWN:
            return moveFocus(focusOrder_.next(focus, true, false));
        case VK_RETURN: {
            // A focused link opens; the focused button takes Enter; elsewhere the
            // first default button does.
            for (Label* link : {lbl5.get(), static_cast<Label*>(lbl1.get())}) {
                if (link->hwnd() == focus) {
                    link->click();
                    return true;
                }
            }
            FlatButton* target = focusedButton();
            if (!target) target = firstDefaultButton();
            if (target) target->click();
            return true;
        }
        case VK_ESCAPE:
            // Only the first cancel button hears Esc, wherever the focus is.
            if (FlatButton* cancel = firstCancelButton()) cancel->click();
            return true;
        default:
            return false;
    }
}

// Window messages.

void TForm1::closeIfPermitted() {
    if (FormCloseQuery()) DestroyWindow(handle());
}

LRESULT TForm1::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = handle();
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(window, focus)) focusOnDeactivate_ = focus;
                deactivatedOnce_ = true;
            } else {
                SetFocus(focusOnDeactivate_ && IsWindow(focusOnDeactivate_) ? focusOnDeactivate_
                                                                            : btn1->hwnd());
                // Not at the first activation (the start has just identified), nor
                // while a handler's box closes.
                if (deactivatedOnce_ && operations_ == 0) {
                    const RunningOperation running(operations_);
                    runGuarded(window, [&] { followFolder(); });
                }
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(focusOnDeactivate_ && IsWindow(focusOnDeactivate_) ? focusOnDeactivate_
                                                                        : btn1->hwnd());
            return 0;
        case WM_CLOSE:
            // Disabled means a modal box is open and its handler still runs: a close
            // request (the taskbar's, posted) is ignored then, like a click.
            if (IsWindowEnabled(window)) closeIfPermitted();
            return 0;
        case WM_QUERYENDSESSION:
            return FormCloseQuery() ? TRUE : FALSE;
        case WM_ENDSESSION:
            if (wParam) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // The hint window would otherwise go with the window and leave a stale handle.
            lbl5Hint.reset();
            lbl6Hint.reset();
            PostQuitMessage(0);
            return 0;
        case WM_DPICHANGED: {
            applyDpi(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace korvelle::app
