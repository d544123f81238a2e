// Error values shared by the portable logic and the platform implementations.
// Codes are Windows system error codes so one formatter can turn any of them
// into text; the in-memory platform produces the same numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace korvelle::platform {

using ErrorCode = std::uint32_t;

namespace error {
inline constexpr ErrorCode kSuccess = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kInvalidHandle = 6;
inline constexpr ErrorCode kNotEnoughMemory = 8;
inline constexpr ErrorCode kWriteFault = 29;
inline constexpr ErrorCode kSharingViolation = 32;
inline constexpr ErrorCode kLockViolation = 33;
inline constexpr ErrorCode kHandleDiskFull = 39;
inline constexpr ErrorCode kFileExists = 80;
inline constexpr ErrorCode kInvalidParameter = 87;
inline constexpr ErrorCode kDirNotEmpty = 145;
inline constexpr ErrorCode kDiskFull = 112;
inline constexpr ErrorCode kAlreadyExists = 183;
// Mapping an empty file: Windows refuses it with this code; an empty file has no view.
inline constexpr ErrorCode kFileInvalid = 1006;
inline constexpr ErrorCode kFileTooLarge = 223;
// A path longer than the call takes (ERROR_FILENAME_EXCED_RANGE): starting a
// program from a folder past MAX_PATH.
inline constexpr ErrorCode kPathTooLong = 206;
inline constexpr ErrorCode kResourceTypeNotFound = 1813;
inline constexpr ErrorCode kResourceNameNotFound = 1814;
inline constexpr ErrorCode kCancelled = 1223;
// A registry value exists but is not a string.
inline constexpr ErrorCode kDatatypeMismatch = 1629;
// A name to be changed is a link, or reached through one (ERROR_STOPPED_ON_SYMLINK).
inline constexpr ErrorCode kLinkRefused = 681;
// A name to be changed lies in no folder whose lock is held (ERROR_BAD_PATHNAME).
inline constexpr ErrorCode kOutsideFolder = 161;
// The lock file's name is taken by a folder, a link or a file that cannot be
// taken over (ERROR_CANT_ACCESS_FILE).
inline constexpr ErrorCode kLockBlocked = 1920;
// What a side with nothing to do it cannot do (ERROR_NOT_SUPPORTED).
inline constexpr ErrorCode kNotSupported = 50;

inline bool isInUse(ErrorCode code) { return code == kSharingViolation || code == kLockViolation; }
inline bool isDiskFull(ErrorCode code) { return code == kDiskFull || code == kHandleDiskFull; }
}  // namespace error

// A value or the error that prevented it.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    static Result failure(ErrorCode code) { return Result(Failure{code}); }

    bool ok() const { return std::holds_alternative<T>(value_); }
    explicit operator bool() const { return ok(); }
    ErrorCode error() const { return ok() ? error::kSuccess : std::get<Failure>(value_).code; }

    T& value() & { return std::get<T>(value_); }
    const T& value() const& { return std::get<T>(value_); }
    T&& value() && { return std::get<T>(std::move(value_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    struct Failure {
        ErrorCode code;
    };
    explicit Result(Failure f) : value_(f) {}
    std::variant<T, Failure> value_;
};

}  // namespace korvelle::platform
