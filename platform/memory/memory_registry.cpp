#include "platform/memory/memory_registry.h"

#include <algorithm>
#include <utility>

#include "platform/memory/path_text.h"

namespace korvelle::platform::memory {

namespace {

// "A\\B\\" and "A\B" name the same key.
std::wstring normaliseKeyPath(const std::wstring& path) {
    std::wstring result;
    for (wchar_t c : path) {
        if (c == L'\\' && (result.empty() || result.back() == L'\\')) continue;
        result += c;
    }
    if (!result.empty() && result.back() == L'\\') result.pop_back();
    return result;
}

bool isAtOrBelow(const std::wstring& key, const std::wstring& prefix) {
    if (prefix.empty()) return true;
    return key.compare(0, prefix.size(), prefix) == 0 &&
           (key.size() == prefix.size() || key[prefix.size()] == L'\\');
}

std::optional<RegistryDenial> denialFor(const MemoryRegistry::State& state,
                                        const std::wstring& key) {
    for (const auto& [prefix, denial] : state.denials) {
        if (isAtOrBelow(key, prefix)) return denial;
    }
    return std::nullopt;
}

// As ExpandEnvironmentStringsW: %NAME% of a set variable is replaced, anything
// else (an unset name, a lone %) stays as written.
std::wstring expand(const MemoryRegistry::State& state, const std::wstring& text) {
    std::wstring result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(L'%', at);
        const std::size_t close =
            open == std::wstring::npos ? std::wstring::npos : text.find(L'%', open + 1);
        if (close == std::wstring::npos) break;
        result.append(text, at, open - at);
        auto it = state.environment.find(foldCase(text.substr(open + 1, close - open - 1)));
        if (it != state.environment.end()) {
            result += it->second;
            at = close + 1;
        } else {
            // The closing % may open the next name.
            result.append(text, open, close - open);
            at = close;
        }
    }
    result.append(text, at, std::wstring::npos);
    return result;
}

class MemoryRegistryKey : public RegistryKey {
public:
    MemoryRegistryKey(std::shared_ptr<MemoryRegistry::State> state, std::wstring key,
                      RegistryAccess access, std::shared_ptr<int> liveKeys)
        : state_(std::move(state)),
          key_(std::move(key)),
          access_(access),
          liveKeys_(std::move(liveKeys)) {}

    Result<std::optional<std::wstring>> readString(const std::wstring& name) override {
        using R = Result<std::optional<std::wstring>>;
        if (access_ == RegistryAccess::SetValue) return R::failure(error::kAccessDenied);
        auto keyIt = state_->keys.find(key_);
        if (keyIt == state_->keys.end()) return R(std::nullopt);
        auto valueIt = keyIt->second.values.find(foldCase(name));
        if (valueIt == keyIt->second.values.end()) return R(std::nullopt);
        const RegistryValue& value = valueIt->second.second;
        if (const auto* text = std::get_if<std::wstring>(&value)) return R(*text);
        if (const auto* text = std::get_if<ExpandableString>(&value)) return R(text->text);
        return R::failure(error::kDatatypeMismatch);
    }

    Result<std::optional<std::wstring>> readPath(const std::wstring& name) override {
        auto text = readString(name);
        if (!text || !*text) return text;
        const auto* value = valueOf(name);
        if (!value || !std::holds_alternative<ExpandableString>(*value)) return text;
        return Result<std::optional<std::wstring>>(expand(*state_, **text));
    }

    ErrorCode writeString(const std::wstring& name, const std::wstring& value) override {
        if (access_ == RegistryAccess::Read) return error::kAccessDenied;
        if (denialFor(*state_, key_) == RegistryDenial::WriteRefused) return error::kAccessDenied;
        const std::wstring folded = foldCase(name);
        auto& faults = state_->writeFaults;
        auto fault = std::find_if(faults.begin(), faults.end(),
                                  [&](const auto& f) { return f.valueName == folded; });
        if (fault != faults.end()) {
            const ErrorCode code = fault->code;
            if (fault->remaining != kEveryTime && --fault->remaining == 0) faults.erase(fault);
            return code;
        }
        auto& values = state_->keys[key_].values;
        auto [valueIt, added] = values.try_emplace(folded, name, value);
        if (!added) valueIt->second.second = value;
        return error::kSuccess;
    }

private:
    const RegistryValue* valueOf(const std::wstring& name) const {
        auto keyIt = state_->keys.find(key_);
        if (keyIt == state_->keys.end()) return nullptr;
        auto valueIt = keyIt->second.values.find(foldCase(name));
        if (valueIt == keyIt->second.values.end()) return nullptr;
        return &valueIt->second.second;
    }

    std::shared_ptr<MemoryRegistry::State> state_;
    std::wstring key_;
    RegistryAccess access_;
    std::shared_ptr<int> liveKeys_;
};

}  // namespace

MemoryRegistry::MemoryRegistry() : state_(std::make_shared<State>()) {}
MemoryRegistry::~MemoryRegistry() = default;

MemoryRegistry::Key& MemoryRegistry::createKey(const std::wstring& keyPath) {
    const std::wstring listed = normaliseKeyPath(keyPath);
    Key* key = nullptr;
    for (std::size_t cut = 0; cut != std::wstring::npos;) {
        cut = listed.find(L'\\', cut + 1);
        const std::wstring level = listed.substr(0, cut);
        auto [it, added] = state_->keys.try_emplace(foldCase(level));
        if (added) it->second.listed = level;
        key = &it->second;
    }
    return *key;
}

void MemoryRegistry::setValue(const std::wstring& keyPath, const std::wstring& name,
                              RegistryValue value) {
    auto& values = createKey(keyPath).values;
    auto [it, added] = values.try_emplace(foldCase(name), name, value);
    if (!added) it->second.second = std::move(value);
}

void MemoryRegistry::setRegistryString(const std::wstring& keyPath, const std::wstring& name,
                                       const std::wstring& value) {
    setValue(keyPath, name, value);
}

void MemoryRegistry::setRegistryDword(const std::wstring& keyPath, const std::wstring& name,
                                      std::uint32_t value) {
    setValue(keyPath, name, value);
}

void MemoryRegistry::setRegistryExpandString(const std::wstring& keyPath, const std::wstring& name,
                                             const std::wstring& value) {
    setValue(keyPath, name, ExpandableString{value});
}

void MemoryRegistry::setEnvironmentVariable(const std::wstring& name, const std::wstring& value) {
    state_->environment[foldCase(name)] = value;
}

void MemoryRegistry::addRegistryKey(const std::wstring& keyPath) { createKey(keyPath); }

void MemoryRegistry::denyRegistry(const std::wstring& keyPrefix, RegistryDenial denial) {
    state_->denials.emplace_back(foldCase(normaliseKeyPath(keyPrefix)), denial);
}

void MemoryRegistry::failRegistryWrite(const std::wstring& valueName, ErrorCode code, int times) {
    state_->writeFaults.push_back({foldCase(valueName), code, times});
}

std::optional<RegistryValue> MemoryRegistry::readRegistryValue(const std::wstring& keyPath,
                                                               const std::wstring& name) const {
    auto keyIt = state_->keys.find(foldCase(normaliseKeyPath(keyPath)));
    if (keyIt == state_->keys.end()) return std::nullopt;
    auto valueIt = keyIt->second.values.find(foldCase(name));
    if (valueIt == keyIt->second.values.end()) return std::nullopt;
    return valueIt->second.second;
}

bool MemoryRegistry::registryKeyExists(const std::wstring& keyPath) const {
    return state_->keys.count(foldCase(normaliseKeyPath(keyPath))) != 0;
}

RegistrySnapshot MemoryRegistry::registrySnapshot() const {
    RegistrySnapshot result;
    for (const auto& [folded, key] : state_->keys) {
        auto& values = result[key.listed];
        for (const auto& [name, entry] : key.values) values[entry.first] = entry.second;
    }
    return result;
}

std::size_t MemoryRegistry::openRegistryKeyCount() const {
    return static_cast<std::size_t>(liveKeys_.use_count() - 1);
}

Result<std::unique_ptr<RegistryKey>> MemoryRegistry::openLocalMachineKey(const std::wstring& path,
                                                                         RegistryAccess access,
                                                                         bool create) {
    using R = Result<std::unique_ptr<RegistryKey>>;
    const std::wstring folded = foldCase(normaliseKeyPath(path));
    auto finish = [&](ErrorCode code) {
        opens_.push_back({path, access, create, code});
        return code;
    };

    const auto denial = denialFor(*state_, folded);
    const bool wantsWrite = access != RegistryAccess::Read || create;
    const bool exists = folded.empty() || state_->keys.count(folded);
    const bool beyondSetValue = access != RegistryAccess::SetValue || (create && !exists);
    if (denial == RegistryDenial::OpenRefused ||
        (denial == RegistryDenial::OpenForWriteRefused && wantsWrite) ||
        (denial == RegistryDenial::SetValueOnly && beyondSetValue)) {
        return R::failure(finish(error::kAccessDenied));
    }
    if (!folded.empty() && !state_->keys.count(folded)) {
        if (!create) return R::failure(finish(error::kFileNotFound));
        createKey(path);
    }
    finish(error::kSuccess);
    return R(std::make_unique<MemoryRegistryKey>(state_, folded, access, liveKeys_));
}

}  // namespace korvelle::platform::memory
