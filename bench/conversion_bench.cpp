// One conversion (payloads from this program's resources, written beside the
// targets, flushed, read back, swapped in by renames) against the floor for a
// durable write of the same five files that is read once: a plain copy of
// each, a flush, and one read of what was written. The floor without the read
// is printed beside it.
// Each round times a conversion and the flushed copies as a pair, in
// alternating order, and the ratio is taken per pair, so that drift in the
// machine hits both alike. Under Wine a rename or delete costs about ten
// times what it costs on Windows, hence the split of the time by call.
//
// Usage: korvelle_conversion_bench <payload folder> <work folder> [rounds]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "digest/md5.h"
#include "payload/active_catalogue.h"
#include "platform/forwarding_file_system.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_payload_store.h"
#include "platform/win32/win32_registry.h"
#include "switching/conversion.h"
#include "switching/game_session.h"

namespace {

using namespace korvelle;
using payload::bench::nowMs;
using payload::bench::summarise;

// The two largest levels, alternated so every round really rewrites the files.
constexpr int kLevels[] = {6, 8};

std::wstring payloadPath(const std::wstring& folder, int index, int number) {
    return folder + L"\\" + switching::payloadName(index, number);
}

// Reads the whole file once, as a verification would before digesting it.
bool readOnce(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    static std::vector<char> buffer(1 << 20);
    DWORD got = 0;
    bool ok = true;
    do {
        ok = ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) != 0;
    } while (ok && got > 0);
    CloseHandle(file);
    return ok;
}

bool copyFiveFiles(const std::wstring& payloads, const std::wstring& target, int index, bool flush,
                   bool read = false) {
    for (int number = 1; number <= 5; ++number) {
        const std::wstring to = target + switching::kConversionFileNames[number - 1];
        if (!CopyFileW(payloadPath(payloads, index, number).c_str(), to.c_str(), FALSE))
            return false;
        if (!flush) continue;
        HANDLE file = CreateFileW(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool flushed = FlushFileBuffers(file) != 0;
        CloseHandle(file);
        if (!flushed) return false;
        if (read && !readOnce(to)) return false;
    }
    return true;
}

// Passes every call on and adds up the time spent per kind of call, to show
// where a conversion's time goes.
class TimedFileSystem : public platform::ForwardingFileSystem {
public:
    explicit TimedFileSystem(platform::FileSystem& inner) : ForwardingFileSystem(inner) {}

    // The median cost of each kind of call in a conversion, and what is
    // left of the median conversion (reading the payloads, our own work).
    void print(double conversionMs) const {
        std::wprintf(L"  conversion by call, median ms a conversion:");
        double calls = 0;
        for (const auto& [name, samples] : rounds_) {
            const double ms = summarise(samples).median;
            std::wprintf(L" %ls %.2f,", name.c_str(), ms);
            calls += ms;
        }
        std::wprintf(L" rest %.2f\n", conversionMs - calls);
    }
    void reset() { rounds_.clear(); }
    void startRound() { round_.clear(); }
    // Keeps the round's figures for print().
    void endRound() {
        for (const auto& [name, ms] : round_) rounds_[name].push_back(ms);
    }
    double roundMs(const std::wstring& name) const {
        const auto found = round_.find(name);
        return found == round_.end() ? 0 : found->second;
    }

    bool fileExists(const std::wstring& p) override {
        return timed(L"exists", [&] { return inner().fileExists(p); });
    }
    platform::Result<std::unique_ptr<platform::HeldForReading>> holdForReading(
        const std::wstring& p) override {
        return timed(L"hold", [&] { return inner().holdForReading(p); });
    }
    platform::Result<std::unique_ptr<platform::HeldOwnFile>> holdOwnFile(
        const std::wstring& p) override {
        auto held = timed(L"hold", [&] { return inner().holdOwnFile(p); });
        if (!held) return held;
        return std::unique_ptr<platform::HeldOwnFile>(
            std::make_unique<TimedHeldOwnFile>(*this, std::move(*held)));
    }
    platform::Result<std::uint32_t> getAttributes(const std::wstring& p) override {
        return timed(L"attributes", [&] { return inner().getAttributes(p); });
    }
    platform::Result<platform::FileIdentity> fileIdentity(const std::wstring& p) override {
        return timed(L"identity", [&] { return inner().fileIdentity(p); });
    }
    platform::ErrorCode setAttributes(const std::wstring& p, std::uint32_t a) override {
        return timed(L"attributes", [&] { return inner().setAttributes(p, a); });
    }
    platform::ErrorCode deleteFile(const std::wstring& p) override {
        return timed(L"delete", [&] { return inner().deleteFile(p); });
    }
    platform::ErrorCode writeNewFile(const std::wstring& p,
                                     std::span<const std::uint8_t> b) override {
        return timed(L"write+flush", [&] { return inner().writeNewFile(p, b); });
    }
    platform::ErrorCode moveFile(const std::wstring& f, const std::wstring& t) override {
        return timed(L"move", [&] { return inner().moveFile(f, t); });
    }
    platform::ErrorCode checkNotInUse(const std::wstring& p) override {
        return timed(L"in-use check", [&] { return inner().checkNotInUse(p); });
    }
    platform::ErrorCode checkOwnName(const std::wstring& p) override {
        return timed(L"name check", [&] { return inner().checkOwnName(p); });
    }
    std::optional<std::wstring> resolvedPath(const std::wstring& p) override {
        return timed(L"resolve", [&] { return inner().resolvedPath(p); });
    }
    platform::Result<std::unique_ptr<platform::FolderLock>> lockFolder(
        const std::wstring& p) override {
        return timed(L"lock", [&] { return inner().lockFolder(p); });
    }
    platform::Result<std::vector<platform::DirectoryEntry>> listDirectory(
        const std::wstring& p) override {
        return timed(L"list", [&] { return inner().listDirectory(p); });
    }
    platform::Result<std::unique_ptr<platform::FolderLock>> tryLockFolder(
        const std::wstring& p) override {
        return timed(L"lock", [&] { return inner().tryLockFolder(p); });
    }

private:
    // Its renames and its delete count as the file system's.
    class TimedHeldOwnFile final : public platform::HeldOwnFile {
    public:
        TimedHeldOwnFile(TimedFileSystem& files, std::unique_ptr<platform::HeldOwnFile> inner)
            : files_(files), inner_(std::move(inner)) {}
        platform::FileIdentity identity() const override { return inner_->identity(); }
        std::uint64_t size() const override { return inner_->size(); }
        platform::Result<std::size_t> read(std::span<std::uint8_t> into) override {
            return inner_->read(into);
        }
        platform::ErrorCode moveTo(const std::wstring& to) override {
            return files_.timed(L"move", [&] { return inner_->moveTo(to); });
        }
        platform::ErrorCode remove() override {
            return files_.timed(L"delete", [&] { return inner_->remove(); });
        }

    private:
        TimedFileSystem& files_;
        std::unique_ptr<platform::HeldOwnFile> inner_;
    };

    template <class F>
    auto timed(const wchar_t* name, F call) -> decltype(call()) {
        const double start = nowMs();
        auto result = call();
        const double ms = nowMs() - start;
        round_[name] += ms;
        return result;
    }
    std::map<std::wstring, double> round_;
    std::map<std::wstring, std::vector<double>> rounds_;
};

// The file work of a click as the window does it, step by step, in this
// process: the backup's check before the conversion, the conversion, and the
// identification after it that the version display shows.
int clickSteps(platform::FileSystem& files, platform::PayloadStore& store, const std::wstring& game,
               const std::wstring& payloads, int rounds) {
    CreateDirectoryW(game.c_str(), nullptr);
    if (!copyFiveFiles(payloads, game, kLevels[1], true)) return 1;
    platform::win32::Win32Registry registry;
    platform::win32::Win32Desktop desktop;
    switching::GameSession session(files, registry, store, desktop, payload::activeCatalogue());
    switching::StartRequest request;
    request.folder = game;
    session.start(request);  // takes the backup
    std::vector<double> checks, conversions, identifications;
    for (int round = 0; round <= rounds; ++round) {
        const double start = nowMs();
        session.backupBeforeConversion();
        const double checked = nowMs();
        const bool converted = session.convert(kLevels[round % 2]).ok();
        const double done = nowMs();
        const bool named = session.identify().levelIndex == kLevels[round % 2];
        const double identified = nowMs();
        if (!converted || !named) {
            std::fwprintf(stderr, L"the click's conversion failed\n");
            return 1;
        }
        if (round == 0) continue;  // warm-up
        checks.push_back(checked - start);
        conversions.push_back(done - checked);
        identifications.push_back(identified - done);
    }
    const auto b = summarise(checks);
    const auto c = summarise(conversions);
    const auto i = summarise(identifications);
    std::wprintf(L"the click's file work by step, %d rounds (min / median / max ms)\n", rounds);
    std::wprintf(L"  backup check before   %8.2f %8.2f %8.2f\n", b.min, b.median, b.max);
    std::wprintf(L"  conversion            %8.2f %8.2f %8.2f\n", c.min, c.median, c.max);
    std::wprintf(L"  identification after  %8.2f %8.2f %8.2f\n", i.min, i.median, i.max);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: %ls <payload folder> <work folder> [rounds]\n", argv[0]);
        return 2;
    }
    const std::wstring payloads = argv[1];
    const std::wstring work = argv[2];
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 40;
    const std::wstring game = work + L"\\game\\";
    const std::wstring flushedCopies = work + L"\\copies-flushed\\";
    const std::wstring plainCopies = work + L"\\copies-plain\\";
    const std::wstring readCopies = work + L"\\copies-read\\";
    for (const std::wstring& folder : {work, game, flushedCopies, plainCopies, readCopies})
        CreateDirectoryW(folder.c_str(), nullptr);

    platform::win32::Win32FileSystem win32Files;
    TimedFileSystem files(win32Files);
    platform::win32::Win32PayloadStore store;
    const switching::GameState state{game, true};

    std::uint64_t bytes = 0;
    for (int number = 1; number <= 5; ++number) {
        const auto found = store.find(L"myexe", switching::payloadName(kLevels[0], number));
        if (!found) {
            std::fwprintf(stderr, L"payload %ls missing\n",
                          switching::payloadName(kLevels[0], number).c_str());
            return 1;
        }
        bytes += found->size();
    }
    // Every target starts out holding a level's files, as an installation does.
    if (!copyFiveFiles(payloads, game, kLevels[1], true) ||
        !copyFiveFiles(payloads, flushedCopies, kLevels[1], true) ||
        !copyFiveFiles(payloads, plainCopies, kLevels[1], true) ||
        !copyFiveFiles(payloads, readCopies, kLevels[1], true)) {
        std::fwprintf(stderr, L"cannot set up the folders in %ls\n", work.c_str());
        return 1;
    }

    // MD5 of the five new files' bytes, in memory: what every read-back
    // digests on top of the floor's read.
    std::vector<double> digests;
    for (int round = 0; round < 9; ++round) {
        const double start = nowMs();
        for (int number = 1; number <= 5; ++number) {
            const auto found = store.find(L"myexe", switching::payloadName(kLevels[0], number));
            digest::DigestHex(*found);
        }
        digests.push_back(nowMs() - start);
    }

    std::vector<double> conversion, flushed, flushedRead, plain, ratios, ratiosOverCopies,
        ratiosWithoutDeletes;
    for (int round = 0; round <= rounds; ++round) {
        const int level = kLevels[round % 2];
        double converted = 0;
        double copiedFlushed = 0;
        double copiedFlushedRead = 0;
        files.startRound();
        // The order turns round by round: whichever goes later finds the disk
        // busy with what the earlier left, and each takes every place in turn.
        for (int step = 0; step < 3; ++step) {
            const int which = (round + step) % 3;
            if (which == 0) {
                const double start = nowMs();
                const switching::ReplaceOutcome outcome = switching::convertToVersion(
                    files, store, state, level, payload::activeCatalogue());
                converted = nowMs() - start;
                if (!outcome.ok()) {
                    std::fwprintf(stderr, L"conversion failed at %ls (error %lu)\n",
                                  outcome.fileName.c_str(),
                                  static_cast<unsigned long>(outcome.code));
                    return 1;
                }
            } else if (which == 1) {
                const double start = nowMs();
                if (!copyFiveFiles(payloads, flushedCopies, level, true)) return 1;
                copiedFlushed = nowMs() - start;
            } else {
                const double start = nowMs();
                if (!copyFiveFiles(payloads, readCopies, level, true, true)) return 1;
                copiedFlushedRead = nowMs() - start;
            }
        }
        const double start = nowMs();
        if (!copyFiveFiles(payloads, plainCopies, level, false)) return 1;
        const double copiedPlain = nowMs() - start;
        // Untimed: dirty data left behind would be written by the next
        // round's flushes and charged to them.
        if (!copyFiveFiles(payloads, plainCopies, level, true)) return 1;
        if (round == 0) continue;  // warm-up
        files.endRound();
        conversion.push_back(converted);
        flushed.push_back(copiedFlushed);
        flushedRead.push_back(copiedFlushedRead);
        plain.push_back(copiedPlain);
        ratios.push_back(converted / copiedFlushedRead);
        ratiosOverCopies.push_back(converted / copiedFlushed);
        ratiosWithoutDeletes.push_back((converted - files.roundMs(L"delete")) / copiedFlushedRead);
    }

    const auto c = summarise(conversion);
    const auto f = summarise(flushed);
    const auto fr = summarise(flushedRead);
    const auto o = summarise(ratiosOverCopies);
    const auto p = summarise(plain);
    const auto r = summarise(ratios);
    const auto d = summarise(ratiosWithoutDeletes);
    std::wprintf(L"five files, about %.1f MB a level, %d rounds (min / median / max ms)\n",
                 bytes / 1e6, rounds);
    std::wprintf(L"  conversion            %8.2f %8.2f %8.2f\n", c.min, c.median, c.max);
    std::wprintf(
        L"  copies + flush + read %8.2f %8.2f %8.2f   (the floor: same bytes, one flush and "
        L"one read a file)\n",
        fr.min, fr.median, fr.max);
    std::wprintf(L"  copies + flush        %8.2f %8.2f %8.2f   (no read)\n", f.min, f.median,
                 f.max);
    std::wprintf(L"  plain copies          %8.2f %8.2f %8.2f   (no flush; not durable)\n", p.min,
                 p.median, p.max);
    const auto md5 = summarise(digests);
    std::wprintf(L"  MD5 of the same bytes %8.2f %8.2f %8.2f   (in memory, no file call)\n",
                 md5.min, md5.median, md5.max);
    files.print(c.median);
    std::wprintf(L"  without the deletes of the set-aside originals: %.3f (min %.3f, max %.3f)\n",
                 d.median, d.min, d.max);
    std::wprintf(L"  over copies + flush (no read): %.3f (min %.3f, max %.3f)\n", o.median, o.min,
                 o.max);
    std::wprintf(
        L"ratio %.3f (conversion / copies + flush + read, per-round pairs: min %.3f, max %.3f)\n",
        r.median, r.min, r.max);
    return clickSteps(win32Files, store, work + L"\\click-steps\\", payloads, rounds);
}
