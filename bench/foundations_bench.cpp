// INI reads and writes and MD5 digests over files of 1 MB.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundations/ini_file.h"
#include "foundations/md5.h"
#include "platform/files.h"

namespace {

// 1 << 20 is 1,048,576 bytes; the INI text may end a little past it, since its size is checked
// only between whole sections.
constexpr std::size_t kFileBytes = 1 << 20;

// A scratch folder for the benchmark's files, removed at exit.
struct Scratch {
    // mkdtemp swaps the trailing XXXXXX in place for a unique name and makes the folder, so the
    // pattern is edited through data(); a failure throws.
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravolt-benchXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string dir;
};

// Made on first use, so the folder exists only once a benchmark asks for a file, and it is removed
// when statics are destroyed at exit.
Scratch& scratch() {
    static Scratch s;
    return s;
}

// A history-like INI file of about 1 MB: numbered sections of ten keys each, some Chinese
// text in the values.
struct IniFixture {
    std::string path;
    // Number of the last section written; the benchmarks use it to reach the far end of the file.
    int lastSection = 0;
};

const IniFixture& iniFile() {
    static IniFixture f;
    // A path that is already set means the file was written; later calls reuse it.
    if (!f.path.empty())
        return f;
    f.path = platform::joinPath(scratch().dir, "big.ini");
    std::string text;
    // Counts sections straight into the fixture, so it ends up holding the last section's number.
    int& section = f.lastSection;
    const std::string chinese = "\xCD\xE6\xBC\xD2\xBC\xD7";  // GBK bytes
    // Whole sections are appended. For example, section 3 gets "[3]" and keys username0 to
    // username9, whose values end in 30 to 39 from section * 10 + k.
    while (text.size() < kFileBytes) {
        text.append("[").append(std::to_string(++section)).append("]\r\n");
        for (int k = 0; k < 10; ++k) {
            text.append("username").append(std::to_string(k)).append("=").append(chinese);
            text.append(std::to_string(section * 10 + k)).append("\r\n");
        }
    }
    platform::writeFile(f.path, text.data(), text.size());
    return f;
}

std::string binaryFile() {
    static std::string path;
    if (!path.empty())
        return path;
    path = platform::joinPath(scratch().dir, "big.bin");
    std::vector<std::uint8_t> bytes(kFileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    platform::writeFile(path, bytes.data(), bytes.size());
    return path;
}

void BM_IniGetLastKey(benchmark::State& state) {
    foundations::classIniFile ini;
    ini.INIFileName(iniFile().path);
    const std::string section = std::to_string(iniFile().lastSection);
    for (auto _ : state) benchmark::DoNotOptimize(ini.GetIniKey(section, "username9"));
    // Throughput counts the whole file for each lookup, its size read back through the INIFileName
    // getter.
    state.SetBytesProcessed(
        state.iterations() *
        static_cast<std::int64_t>(std::filesystem::file_size(ini.INIFileName())));
}
BENCHMARK(BM_IniGetLastKey)->Unit(benchmark::kMillisecond);

void BM_IniGetMissingKey(benchmark::State& state) {
    foundations::classIniFile ini;
    ini.INIFileName(iniFile().path);
    for (auto _ : state) benchmark::DoNotOptimize(ini.GetIniKey("nosuchsection", "username9"));
    state.SetBytesProcessed(
        state.iterations() *
        static_cast<std::int64_t>(std::filesystem::file_size(ini.INIFileName())));
}
BENCHMARK(BM_IniGetMissingKey)->Unit(benchmark::kMillisecond);

// Replaces a value at the start of the file, then adds a key to the last section and
// deletes it again, so the file keeps its size.
void BM_IniWriteKey(benchmark::State& state) {
    foundations::classIniFile ini;
    ini.INIFileName(iniFile().path);
    const std::string last = std::to_string(iniFile().lastSection);
    int n = 0;
    for (auto _ : state) {
        // ++n % 10 cycles through 1, 2, ..., 9, 0, so each write differs from the value the
        // previous iteration left.
        ini.WriteIniKey("1", "username0", std::to_string(++n % 10));
        ini.WriteIniKey(last, "extra", "x");
        ini.DelIniKey(last, "extra");
    }
    // Each of the three writes counts as one pass over the whole file.
    state.SetBytesProcessed(
        state.iterations() * 3 *
        static_cast<std::int64_t>(std::filesystem::file_size(ini.INIFileName())));
    state.SetLabel("3 writes per iteration");
}
BENCHMARK(BM_IniWriteKey)->Unit(benchmark::kMillisecond);

void BM_Md5HexOfFile(benchmark::State& state) {
    const std::string path = binaryFile();
    for (auto _ : state) benchmark::DoNotOptimize(foundations::Md5HexOfFile(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_Md5HexOfFile)->Unit(benchmark::kMillisecond);

void BM_Md5HexOfBytes(benchmark::State& state) {
    std::vector<std::uint8_t> bytes(kFileBytes, 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            foundations::Md5HexOfBytes(static_cast<std::int32_t>(bytes.size()), bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_Md5HexOfBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
