// Unit main: the main window TForm1 with its controls and event handlers. The
// handlers run the operations' scripts on the game session (which holds
// GameDir and GameFound), answer their questions with message boxes and show
// their results in the texts library's words.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/controls/flat_button.h"
#include "app/controls/flat_group_box.h"
#include "app/controls/hint.h"
#include "app/controls/label.h"
#include "app/controls/link_label.h"
#include "app/focus_order.h"
#include "app/gdi_handles.h"
#include "app/window_base.h"
#include "operations/answers.h"
#include "operations/result.h"
#include "platform/platform.h"
#include "switching/game_session.h"
#include "switching/identification.h"
#include "texts/texts.h"
#include "window_words/window_box.h"

namespace korvelle::app {

class Application;

class TForm1 : public WindowBase {
public:
    static constexpr const wchar_t* kClassName = L"TForm1";
    static constexpr int kClientWidth = 403;
    static constexpr int kClientHeight = 513;

    // Creates the window and its controls and runs FormCreate; the window is
    // shown by show(), so the first view already holds what FormCreate found.
    TForm1(Application& application, platform::Platform platform, const texts::Texts& words);
    ~TForm1();

    HWND handle() const { return hwnd(); }
    void show();

    // Dialog keys (Tab, arrows, Enter, Esc) for this window; true when handled.
    bool dialogKey(const MSG& message);

    // Event handlers.
    void FormCreate();
    bool FormCloseQuery();
    void RzButton1Click(controls::FlatButton& sender);
    void RzButton2Click();
    void btn4Click();
    void btn14Click();
    void lbl5Click();

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void createWindow(Application& application);
    void createControls();
    void applyDpi(UINT dpi);
    void trimSystemMenu();
    void closeIfPermitted();

    // The scripts' questions, asked with message boxes; also the offer of the
    // site's shortcuts at close, so that every question the window asks is here.
    class WindowAnswers : public operations::Answers {
    public:
        explicit WindowAnswers(TForm1& form) : form_(form) {}
        bool convertWithoutBackup(const switching::BackupCheck& check) override;
        bool restoreUnchecked() override;
        bool retryAsAdministrator(const operations::RetryOffer& offer) override;
        void progress(const operations::Result& soFar) override;
        bool placeSiteShortcuts();
        // The registry's failure box came with the offer to retry.
        bool registryFailureShown = false;

    private:
        TForm1& form_;
        bool shownStart_ = false;
        bool shownLocated_ = false;
        bool shownNotStarted_ = false;
    };

    // The switching routines, under the window's names; each runs the
    // portable logic through the session (an operation's script where there is
    // one) and shows its outcome:
    //   vList       identifies the game in GameDir again and shows it
    //               (the session's identification)
    //   ExtractRes  writes the level's five payloads over the game files, all
    //               or nothing (the conversion script)
    //   BackGame    puts the backup's files back (the restore script); the
    //               one-time backup is taken by the session's start in FormCreate
    //   refReg      writes the game's registry entries (the import script)
    void vList();
    void ExtractRes(int versionIndex);
    void BackGame();
    void refReg();
    void showIdentification(const switching::Identification& facts);
    void showStart(const switching::StartOutcome& outcome);
    // What the start's recovery said, shown once the window is on screen.
    void showStartNote();
    // A script's result: the box it calls for and the display after it.
    void report(operations::Operation operation, const operations::Result& result,
                bool registryFailureShown = false);
    // Activated again with no operation running: the folder may have been
    // changed meanwhile (another copy, the command line); identify it again.
    void followFolder();

    controls::FlatButton* focusedButton() const;
    controls::FlatButton* firstDefaultButton() const;
    controls::FlatButton* firstCancelButton() const;

    platform::Platform platform_;
    const texts::Texts& words_;
    switching::GameSession session_;
    UINT dpi_ = 96;
    HWND focusOnDeactivate_ = nullptr;
    // Handlers running (a box they show deactivates and activates the window).
    int operations_ = 0;
    bool deactivatedOnce_ = false;
    texts::Message startNote_;  // see showStartNote
    FocusOrder focusOrder_;
    std::vector<controls::FlatButton*> buttons_;  // creation order

    // The controls, in creation order, under their designer names:
    //   lbl1       the distributor's site link at the bottom
    //   lbl3       "游戏目录:" (label of lbl5)
    //   lbl4       "游戏版本:" (label of lbl6)
    //   lbl5       the game folder, blue, underlined; a click opens it; lbl5Hint its hint
    //   lbl6       the installed level, bold red; lbl6Hint: what the odd files are
    //   btn1..btn3, btn5..btn13, RzButton1
    //              "转换为 …", one a level, the level's index as HelpContext
    //   btn4       "导入注册表" (the registry import)
    //   rzgrpbx1   the notice group box, holding lbl2, the notice text
    //   RzButton2  "还原最初版本" (the restore; Esc presses it)
    //   btn14      "运行星际" (starts the game)
    std::unique_ptr<controls::LinkLabel> lbl1;
    std::unique_ptr<controls::Label> lbl3;
    std::unique_ptr<controls::Label> lbl4;
    std::unique_ptr<controls::Label> lbl5;
    std::unique_ptr<controls::Hint> lbl5Hint;
    std::unique_ptr<controls::Label> lbl6;
    std::unique_ptr<controls::Hint> lbl6Hint;
    std::unique_ptr<controls::FlatButton> btn1;
    std::unique_ptr<controls::FlatButton> btn2;
    std::unique_ptr<controls::FlatButton> RzButton1;
    std::unique_ptr<controls::FlatButton> btn3;
    std::unique_ptr<controls::FlatButton> btn4;
    std::unique_ptr<controls::FlatButton> btn5;
    std::unique_ptr<controls::FlatButton> btn6;
    std::unique_ptr<controls::FlatButton> btn7;
    std::unique_ptr<controls::FlatButton> btn8;
    std::unique_ptr<controls::FlatButton> btn9;
    std::unique_ptr<controls::FlatButton> btn10;
    std::unique_ptr<controls::FlatButton> btn11;
    std::unique_ptr<controls::FlatButton> btn12;
    std::unique_ptr<controls::FlatButton> btn13;
    std::unique_ptr<controls::FlatGroupBox> rzgrpbx1;
    std::unique_ptr<controls::Label> lbl2;
    std::unique_ptr<controls::FlatButton> RzButton2;
    std::unique_ptr<controls::FlatButton> btn14;
};

}  // namespace korvelle::app
