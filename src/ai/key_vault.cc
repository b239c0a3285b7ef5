#include "ai/key_vault.h"

#include <string_view>

#include "core/command_error.h"
#include "core/unicode_space.h"

namespace ts::ai {
namespace {

constexpr std::string_view kKeyPrefix = "sk-ant-";

}  // namespace

std::unique_ptr<CredentialEntry> KeyVault::open() {
    try {
        return store_.open(kKeyService, kKeyAccount);
    } catch (const CredentialError& e) {
        throw CommandError(e.what());
    }
}

void KeyVault::setKey(const std::string& key) {
    const std::string_view trimmed = trimWhiteSpace(key);
    if (!trimmed.starts_with(kKeyPrefix))
        throw CommandError("APIキーの形式が正しくありません(" + std::string(kKeyPrefix) +
                           " で始まる文字列を指定してください)");
    auto entry = open();
    try {
        entry->write(std::string(trimmed));
    } catch (const CredentialError& e) {
        throw CommandError(std::string("キーの保存に失敗しました: ") + e.what());
    }
}

bool KeyVault::hasKey() {
    try {
        auto key = store_.open(kKeyService, kKeyAccount)->read();
        return key && !key->empty();
    } catch (const std::exception&) {
        return false;
    }
}

void KeyVault::deleteKey() {
    auto entry = open();
    try {
        entry->remove();
    } catch (const CredentialError& e) {
        throw CommandError(std::string("キーの削除に失敗しました: ") + e.what());
    }
}

std::optional<std::string> KeyVault::readKey() {
    auto entry = open();
    try {
        return entry->read();
    } catch (const CredentialError&) {
        return std::nullopt;
    }
}

}  // namespace ts::ai
