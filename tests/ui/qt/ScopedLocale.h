#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// The character type of the process switched to a locale for as long as this lives. A locale
// named with its encoding ("ja_JP.EUC-JP") is made first with localedef from the system's
// locale sources, in a folder of its own that LOCPATH names, so that no locale of the machine's
// is needed.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    if (const char* path = std::getenv("LOCPATH"))
      previousPath_ = path;
    if (const auto dot = name.find('.'); dot != std::string::npos)
      Make(name.substr(0, dot), name.substr(dot + 1), name);
    if (std::setlocale(LC_CTYPE, name.c_str()) == nullptr)
      ADD_FAILURE() << "locale " << name << " cannot be set";
  }
  ~ScopedLocale() {
    std::setlocale(LC_CTYPE, previous_.c_str());
    if (previousPath_)
      setenv("LOCPATH", previousPath_->c_str(), 1);
    else
      unsetenv("LOCPATH");
    std::error_code ignored;
    if (!folder_.empty())
      std::filesystem::remove_all(folder_, ignored);
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  void Make(const std::string& source, const std::string& charmap, const std::string& name) {
    std::string folder = (std::filesystem::temp_directory_path() / "udpline-locale-XXXXXX");
    if (mkdtemp(folder.data()) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp");
    folder_ = folder;
    const std::string command = "localedef --no-archive -i " + source + " -f " + charmap + " " +
                                folder + "/" + name + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "localedef cannot make " << name << " (the locales package holds its sources)";
    setenv("LOCPATH", folder.c_str(), 1);
  }

  std::string previous_;
  std::optional<std::string> previousPath_;
  std::filesystem::path folder_;
};
