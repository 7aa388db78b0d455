/*
 * Keeps the last log lines and the report's fixed texts in static buffers, so that a signal
 * handler can write a crash report without allocating. The log sink fills a ring of lines during
 * the session, installation copies the folder and build text, and OnCrash only reads these.
 * InstallCrashHandler has to finish its copies before it registers the signals.
 */
#include "app/CrashReport.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <spdlog/sinks/base_sink.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

constexpr int kLines = 64;
// Each buffer includes its terminating zero, so a log line keeps at most 255 bytes.
constexpr std::size_t kLineBytes = 256, kPathBytes = 4096;

// Everything the handler reads is laid out before a crash can happen.
char gLines[kLines][kLineBytes];
// Counts every line logged; its value modulo kLines is the slot the next line takes.
std::atomic<unsigned> gNextLine{0};
char gFolder[kPathBytes];
char gRecording[kPathBytes];
char gBuild[128];

// Cuts `from` to fit and always terminates it; `size` must be at least 1.
void Copy(char* to, std::size_t size, const std::string& from) {
    std::size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

// The base class holds its mutex around sink_it_. The handler takes no lock, since the crashed
// thread might own it, and reads the ring directly.
class RecentLines : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t text;
        formatter_->format(msg, text);
        char* line = gLines[gNextLine.fetch_add(1) % kLines];
        std::size_t n = std::min(kLineBytes - 1, text.size());
        std::memcpy(line, text.data(), n);
        line[n] = 0;
    }
    void flush_() override {}
};

// write may take only part of the text, so this loops over the rest; on an error it gives up, as a
// handler has nowhere to report it.
void Write(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = write(fd, text, left);
        if (n <= 0) return;
        text += n, left -= std::size_t(n);
    }
}

// Digits of `v`, at least `width` of them, into `to`; the end of what was written.
char* Digits(char* to, long v, int width) {
    // Digits come out lowest first and are then turned round: 7 at width 2 is stored as 7, 0 and
    // written as 07. `v` must not be negative.
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0 || n < width);
    while (n > 0) *to++ = reversed[--n];
    *to = 0;
    return to;
}

// YYYYMMDD-HHMMSS of a Unix time, in UTC, by arithmetic alone.
char* Stamp(char* to, long t) {
    long days = t / 86400, secs = t % 86400;
    // Counts years from 1 March, so that a leap day comes last, in eras of 400 years or 146097
    // days. For t = 0, z is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10: day 1, month 1,
    // and year 369 + 1600 + 1 = 1970.
    long z = days + 719468, era = z / 146097, doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    long day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
    long year = yoe + era * 400 + (month <= 2);
    to = Digits(to, year, 4);
    to = Digits(to, month, 2);
    to = Digits(to, day, 2);
    *to++ = '-';
    to = Digits(to, secs / 3600, 2);
    to = Digits(to, secs / 60 % 60, 2);
    return Digits(to, secs % 60, 2);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (a bad memory access)";
        case SIGBUS:
            return "SIGBUS (a bad memory access)";
        case SIGFPE:
            return "SIGFPE (an arithmetic fault)";
        case SIGILL:
            return "SIGILL (an illegal instruction)";
        case SIGABRT:
            return "SIGABRT (an abort)";
        default:
            return "a fatal signal";
    }
}

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnCrash(int sig) {
    // Lets one report be written; a second caught signal, even one raised by the handler's own
    // work, goes straight to raise.
    static std::atomic<bool> once{false};
    if (!once.exchange(true)) {
        char path[kPathBytes + 64];
        char* end = path;
        std::size_t folder = std::strlen(gFolder);
        std::memcpy(end, gFolder, folder);
        end += folder;
        std::memcpy(end, "/crash-", 7);
        end = Stamp(end + 7, long(time(nullptr)));
        std::memcpy(end, ".txt", 5);
        int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            Write(fd, "Household crashed: ");
            Write(fd, SignalName(sig));
            Write(fd, "\nbuild: ");
            Write(fd, gBuild);
            if (gRecording[0]) {
                Write(fd, "\nrecording: ");
                Write(fd, gRecording);
            }
            Write(fd, "\n\nbacktrace:\n");
            void* frames[64];
            backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
            Write(fd, "\nlast log lines:\n");
            // Oldest line first: with 70 lines logged, i runs from 6 to 69, which reads slots 6 to
            // 63 and then 0 to 5.
            unsigned next = gNextLine.load();
            for (unsigned i = next > kLines ? next - kLines : 0; i < next; ++i)
                Write(fd, gLines[i % kLines]);
            close(fd);
        }
        Write(2, "household: crashed with ");
        Write(2, SignalName(sig));
        Write(2, fd >= 0 ? "; the crash report is " : "; no crash report could be written to ");
        Write(2, fd >= 0 ? path : gFolder);
        Write(2, "\n");
    }
    // SA_RESETHAND has already restored the default action, so this ends the process with the
    // original signal.
    raise(sig);
}

// Walks the notes of the program headers and appends the build id in hex. Any return other than 0
// stops dl_iterate_phdr, so both exits return 1 to keep it from going on to the shared libraries.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    // The first object is the executable itself.
    auto* id = static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to 4 bytes: a size of 5 takes up 8. The size 4
            // tested below is "GNU" with its zero.
            const auto* desc =
                reinterpret_cast<const unsigned char*>(name + ((note->n_namesz + 3) & ~3u));
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                static const char kHex[] = "0123456789abcdef";
                for (unsigned b = 0; b < note->n_descsz; ++b)
                    *id += {kHex[desc[b] >> 4], kHex[desc[b] & 15]};
                return 1;
            }
            at = reinterpret_cast<const char*>(desc) + ((note->n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

}  // namespace

std::string BuildId() {
    std::string id;
    dl_iterate_phdr(FindBuildId, &id);
    return std::string("household ") + HOUSEHOLD_VERSION + (id.empty() ? "" : " build-id " + id);
}

// Call it once the log folder is known. The alternate stack belongs to the calling thread.
void InstallCrashHandler(const std::filesystem::path& folder) {
    Copy(gFolder, sizeof gFolder, folder.string());
    Copy(gBuild, sizeof gBuild, BuildId());
    // The first backtrace loads the unwinder; do it now rather than inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    // Its own stack, so that a stack overflow can still be reported.
    static char altStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnCrash;
    // SA_ONSTACK selects the stack set above, and SA_RESETHAND is what makes the raise in OnCrash
    // fatal.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

// An empty name leaves the first byte zero, which makes the handler omit the recording line.
void SetCrashRecording(const std::string& file) {
    Copy(gRecording, sizeof gRecording, file);
}

// Sinks made here all write to the one static ring.
spdlog::sink_ptr RecentLinesSink() {
    auto sink = std::make_shared<RecentLines>();
    sink->set_pattern("%H:%M:%S.%e [%l] %v");
    return sink;
}
