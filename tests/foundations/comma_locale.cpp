// Linked into a test program, this lets it run as the program runs under a desktop whose
// locale writes decimals with a comma: with RAVOLT_COMMA_LOCALE=1 set, the locale is taken from
// the environment (as the toolkit does at start-up) before any test runs. When the environment
// names no installed comma locale, every test is skipped with a message saying so.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

class CommaLocale : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* wanted = std::getenv("RAVOLT_COMMA_LOCALE");
        if (wanted == nullptr || std::strcmp(wanted, "1") != 0)
            return;
        const char* name = std::setlocale(LC_ALL, "");
        if (name == nullptr || std::strcmp(std::localeconv()->decimal_point, ",") != 0)
            GTEST_SKIP() << "no comma locale installed (scripts/install-deps.sh --comma-locale "
                            "makes de_DE.UTF-8)";
    }
};

[[maybe_unused]] ::testing::Environment* const commaLocale =
    ::testing::AddGlobalTestEnvironment(new CommaLocale);

}  // namespace
