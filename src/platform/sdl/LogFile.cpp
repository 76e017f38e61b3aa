#include "LogFile.h"

#include <cstdio>
#include <memory>

#include "platform/Log.h"

namespace rt::desktop {

namespace fs = std::filesystem;

namespace {

class OpenFile {
public:
    explicit OpenFile(std::FILE* file) : file_(file) {}
    ~OpenFile() { std::fclose(file_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Each line reaches the disk at once, so the file tells what happened up to a crash.
    void write(const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }

private:
    std::FILE* file_;
};

}  // namespace

fs::path runLogFile(const fs::path& folder, int age) {
    return folder / ("escape-house-" + std::to_string(age) + ".log");
}

bool startLogFile(const fs::path& folder, Log& log, std::string& error) {
    std::error_code fault;
    fs::create_directories(folder, fault);
    // Renaming onto the oldest kept file replaces it.
    for (int age = kLogRunsKept - 1; age >= 1 && !fault; --age)
        if (fs::exists(runLogFile(folder, age), fault))
            fs::rename(runLogFile(folder, age), runLogFile(folder, age + 1), fault);
    if (fault) {
        error = folder.string() + ": " + fault.message();
        return false;
    }
    fs::path path = runLogFile(folder, 1);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = path.string() + ": cannot be written";
        return false;
    }
    // The sink owns the file, so it lasts as long as the log.
    auto open = std::make_shared<OpenFile>(file);
    log.addSink([open](const std::string& line) { open->write(line); });
    return true;
}

}  // namespace rt::desktop
