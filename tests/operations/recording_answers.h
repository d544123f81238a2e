// The scripts' questions answered as a test sets them, with what was asked
// and shown on the way, in order.
#pragma once

#include <string>
#include <vector>

#include "operations/answers.h"
#include "operations/result.h"
#include "tests/support/numbered_wording.h"
#include "texts/say.h"

namespace korvelle::operations::testing {

class RecordingAnswers : public Answers {
public:
    enum class Saying { No, Yes };
    explicit RecordingAnswers(Saying saying = Saying::No)
        : withoutBackup(saying == Saying::Yes),
          unchecked(saying == Saying::Yes),
          retry(saying == Saying::Yes) {}

    bool withoutBackup;
    bool unchecked;
    bool retry;
    std::vector<std::string> asked;
    std::vector<RetryOffer> offers;
    std::wstring question;  // the without-backup question, as the window words it

    bool convertWithoutBackup(const switching::BackupCheck& check) override {
        asked.push_back("without-backup");
        question = test_wording::words().render(texts::say::conversionWithoutBackupQuestion(check));
        return withoutBackup;
    }
    bool restoreUnchecked() override {
        asked.push_back("unchecked");
        return unchecked;
    }
    bool retryAsAdministrator(const RetryOffer& offer) override {
        asked.push_back("retry");
        offers.push_back(offer);
        return retry;
    }
    void progress(const Result& soFar) override {
        if (soFar.elevationNotStarted) asked.push_back("not-started");
        // The display refreshed before a question only the copy met.
        if (soFar.child && soFar.after) asked.push_back("display");
    }
};

}  // namespace korvelle::operations::testing
