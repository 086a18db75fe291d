// Linux on x86-64. System calls: a seccomp filter on the watched thread traps every one made
// outside a small gate of ours (SIGSYS); the handler notes it when inside an audio call and then
// makes the call through the gate, so the thread runs on as before. Functions: a breakpoint at
// the entry of each watched function of every loaded library (SIGTRAP); the handler notes the
// call, puts the first byte back, steps over it with the trap flag and sets the breakpoint again.
// Breakpoints are set only between begin() and end().
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "code_symbols.h"
#include "elf_symbols.h"
#include "host_error.h"
#include "realtime_monitor.h"
#include "watched_functions.h"

// zu_gate_syscall(number, a1 … a6) makes the system call; the filter lets through only the one
// whose instruction ends at zu_gate_return.
extern "C" long zu_gate_syscall(long number, long a1, long a2, long a3, long a4, long a5, long a6);
extern "C" char zu_gate_return[];
asm(R"(
    .pushsection .text
    .globl zu_gate_syscall
    .hidden zu_gate_syscall
    .type zu_gate_syscall, @function
zu_gate_syscall:
    movq %rdi, %rax
    movq %rsi, %rdi
    movq %rdx, %rsi
    movq %rcx, %rdx
    movq %r8, %r10
    movq %r9, %r8
    movq 8(%rsp), %r9
    syscall
    .globl zu_gate_return
    .hidden zu_gate_return
zu_gate_return:
    ret
    .size zu_gate_syscall, . - zu_gate_syscall
    .popsection
)");

namespace zu::validate::realtime {

namespace {

constexpr int kMaxEvents = 256;
constexpr int kMaxFrames = 8;
constexpr int kShownFrames = 4;
constexpr unsigned char kBreakpoint = 0xCC;
constexpr greg_t kTrapFlag = 0x100;

struct Breakpoint {
    unsigned char* address;
    std::uint64_t size;
    unsigned char original;
    std::string what;
};

struct RawEvent {
    bool systemCall;
    long number; // the breakpoint's index or the system call's number
    const char* call;
    int depth;
    void* frames[kMaxFrames]; // the interrupted instruction, then return addresses
};

// Fixed once watching starts; sorted by address.
std::vector<Breakpoint> breakpoints;
RawEvent events[kMaxEvents];
std::atomic<int> eventCount{0};
std::atomic<long long> droppedEvents{0};
std::atomic<bool> armed{false};
// Frames in the program itself (the validator driving the calls) end a backtrace.
std::uintptr_t programBase = 0;

thread_local bool watched = false;
thread_local const char* currentCall = nullptr;
thread_local bool handling = false;
thread_local unsigned char* stepping = nullptr;
// The caller of the last function noted: operator new[] jumping on to operator new is one call.
thread_local void* lastCaller = nullptr;

void store(unsigned char* at, unsigned char value) {
    __atomic_store_n(at, value, __ATOMIC_RELAXED);
}

void setBreakpoints(bool on) {
    for (const Breakpoint& b : breakpoints)
        store(b.address, on ? kBreakpoint : b.original);
    armed = on;
}

const Breakpoint* breakpointAt(const unsigned char* at) {
    auto found = std::lower_bound(
        breakpoints.begin(), breakpoints.end(), at,
        [](const Breakpoint& b, const unsigned char* address) { return b.address < address; });
    return found != breakpoints.end() && found->address == at ? &*found : nullptr;
}

// True when `returnAddress` lies inside a watched function: operator new calling malloc is noted
// once, as operator new.
bool insideWatched(const void* returnAddress) {
    const auto* at = static_cast<const unsigned char*>(returnAddress);
    auto after = std::upper_bound(
        breakpoints.begin(), breakpoints.end(), at,
        [](const unsigned char* address, const Breakpoint& b) { return address < b.address; });
    if (after == breakpoints.begin()) return false;
    const Breakpoint& b = *std::prev(after);
    return at < b.address + b.size;
}

bool noting() {
    return watched && currentCall != nullptr && !handling;
}

// `caller`: a function's return address, kept when the unwinder cannot get past the trap.
void note(bool systemCall, long number, const ucontext_t& context, void* caller) {
    const int at = eventCount.load(std::memory_order_relaxed);
    if (at >= kMaxEvents) {
        droppedEvents.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    RawEvent& event = events[at];
    event.systemCall = systemCall;
    event.number = number;
    event.call = currentCall;
    void* const interrupted = reinterpret_cast<void*>(context.uc_mcontext.gregs[REG_RIP]);
    // The unwinder takes locks of its own: no breakpoints while it runs.
    handling = true;
    const bool wereSet = armed;
    if (wereSet) setBreakpoints(false);
    void* frames[32];
    const int n = ::backtrace(frames, 32);
    if (wereSet) setBreakpoints(true);
    handling = false;
    int first = 0;
    while (first < n && frames[first] != interrupted)
        ++first;
    event.frames[0] = interrupted;
    event.depth = 1;
    for (int i = first + 1; i < n && event.depth < kMaxFrames; ++i)
        event.frames[event.depth++] = frames[i];
    if (event.depth == 1 && caller != nullptr) event.frames[event.depth++] = caller;
    eventCount.store(at + 1, std::memory_order_relaxed);
}

// The handler's own signal mask is put back when it returns: a change of the thread's mask goes
// into the saved one. The traps themselves stay unblocked, or the next one would end the process.
long changeSavedMask(ucontext_t& context, const greg_t* r) {
    auto* mask = reinterpret_cast<std::uint64_t*>(&context.uc_sigmask);
    const auto* set = reinterpret_cast<const std::uint64_t*>(r[REG_RSI]);
    auto* old = reinterpret_cast<std::uint64_t*>(r[REG_RDX]);
    const std::uint64_t before = *mask;
    if (set != nullptr) {
        switch (r[REG_RDI]) {
        case SIG_BLOCK:
            *mask |= *set;
            break;
        case SIG_UNBLOCK:
            *mask &= ~*set;
            break;
        case SIG_SETMASK:
            *mask = *set;
            break;
        default:
            return -EINVAL;
        }
        *mask &= ~((1ull << (SIGSYS - 1)) | (1ull << (SIGTRAP - 1)) | (1ull << (SIGKILL - 1)) |
                   (1ull << (SIGSTOP - 1)));
    }
    if (old != nullptr) *old = before;
    return 0;
}

void onSystemCall(int, siginfo_t* info, void* raw) {
    auto& context = *static_cast<ucontext_t*>(raw);
    greg_t* r = context.uc_mcontext.gregs;
    const long number = info->si_syscall;
    if (noting()) note(true, number, context, nullptr);
    r[REG_RAX] = number == SYS_rt_sigprocmask
                     ? changeSavedMask(context, r)
                     : zu_gate_syscall(number, r[REG_RDI], r[REG_RSI], r[REG_RDX], r[REG_R10],
                                       r[REG_R8], r[REG_R9]);
}

void onBreakpoint(int, siginfo_t*, void* raw) {
    auto& context = *static_cast<ucontext_t*>(raw);
    greg_t* r = context.uc_mcontext.gregs;
    if (stepping != nullptr) {
        // One instruction past a breakpoint: set it again.
        if (armed) store(stepping, kBreakpoint);
        stepping = nullptr;
        r[REG_EFL] &= ~kTrapFlag;
        return;
    }
    auto* at = reinterpret_cast<unsigned char*>(r[REG_RIP]) - 1;
    const Breakpoint* b = breakpointAt(at);
    if (b == nullptr) {
        // Not ours: ends the process as it would have without us.
        ::signal(SIGTRAP, SIG_DFL);
        ::raise(SIGTRAP);
        return;
    }
    r[REG_RIP] = reinterpret_cast<greg_t>(at);
    void* const caller = *reinterpret_cast<void**>(r[REG_RSP]);
    if (noting() && caller != lastCaller && !insideWatched(caller)) {
        note(false, b - breakpoints.data(), context, caller);
        lastCaller = caller;
    }
    store(at, b->original);
    stepping = at;
    r[REG_EFL] |= kTrapFlag;
}

void handle(int signal, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal, &action, nullptr) != 0)
        throw host::HostError("cannot handle signal " + std::to_string(signal));
}

int addObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& objects = *static_cast<std::vector<std::pair<std::string, std::uintptr_t>>*>(data);
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.empty()) programBase = info->dlpi_addr;
    if (name.find("linux-vdso") != std::string::npos || name.find("/ld-linux") != std::string::npos)
        return 0;
    objects.emplace_back(name.empty() ? "/proc/self/exe" : name, info->dlpi_addr);
    return 0;
}

void findBreakpoints() {
    std::vector<std::pair<std::string, std::uintptr_t>> objects;
    ::dl_iterate_phdr(addObject, &objects);
    for (const auto& [path, base] : objects) {
        std::vector<FunctionSymbol> functions;
        try {
            functions = readFunctionSymbols(path);
        } catch (const host::HostError&) {
            continue;
        }
        for (const FunctionSymbol& f : functions)
            if (isWatchedFunction(f.name))
                breakpoints.push_back({reinterpret_cast<unsigned char*>(base + f.value), f.size, 0,
                                       demangled(f.name)});
    }
    std::sort(breakpoints.begin(), breakpoints.end(), [](const Breakpoint& a, const Breakpoint& b) {
        return a.address < b.address || (a.address == b.address && a.what.size() < b.what.size());
    });
    breakpoints.erase(std::unique(breakpoints.begin(), breakpoints.end(),
                                  [](const Breakpoint& a, const Breakpoint& b) {
                                      return a.address == b.address;
                                  }),
                      breakpoints.end());
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (Breakpoint& b : breakpoints) {
        const auto start = reinterpret_cast<std::uintptr_t>(b.address) & ~(page - 1);
        if (::mprotect(reinterpret_cast<void*>(start), page, PROT_READ | PROT_WRITE | PROT_EXEC) !=
            0)
            throw host::HostError("cannot make the code of " + b.what + " writable");
        b.original = *b.address;
    }
}

void installFilter() {
    const auto gate = reinterpret_cast<std::uint64_t>(zu_gate_return);
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Calls that cannot be made for the thread from a handler: let through wherever they are.
    for (const long number :
         {SYS_rt_sigreturn, SYS_restart_syscall, SYS_clone, SYS_clone3, SYS_fork, SYS_vfork}) {
        program.push_back(
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    const std::vector<sock_filter> fromGate = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, instruction_pointer)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(gate), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, instruction_pointer) + 4),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(gate >> 32), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    };
    program.insert(program.end(), fromGate.begin(), fromGate.end());
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0)
        throw host::HostError(std::string("the kernel refused the system-call filter: ") +
                              std::strerror(errno));
}

std::string systemCallName(long number) {
    char* name = ::seccomp_syscall_resolve_num_arch(SCMP_ARCH_X86_64, static_cast<int>(number));
    const std::string text = name ? name : "number " + std::to_string(number);
    std::free(name);
    return text;
}

} // namespace

void bindSymbolsAtLoad(char** argv) {
    if (std::getenv("LD_BIND_NOW") != nullptr) return;
    ::setenv("LD_BIND_NOW", "1", 1);
    ::execv("/proc/self/exe", argv);
    // Going on lazily bound when it cannot.
}

void watchThisThread() {
    // The unwinder loads its library at its first use: before any trap.
    void* frames[4];
    ::backtrace(frames, 4);
    findBreakpoints();
    handle(SIGSYS, onSystemCall);
    handle(SIGTRAP, onBreakpoint);
    installFilter();
    watched = true;
}

void begin(const char* call) {
    setBreakpoints(true);
    currentCall = call;
}

void end() {
    currentCall = nullptr;
    lastCaller = nullptr;
    setBreakpoints(false);
}

std::vector<Event> take(long long& dropped) {
    std::vector<Event> taken;
    const int n = eventCount.load();
    for (int i = 0; i < n; ++i) {
        const RawEvent& raw = events[i];
        Event event;
        event.what = raw.systemCall ? "system call " + systemCallName(raw.number)
                                    : breakpoints[static_cast<std::size_t>(raw.number)].what;
        event.call = raw.call;
        // A function's own entry is named by `what`; a system call's place is shown.
        // The validator's own frames count only above the plug-in's (a callback of ours it
        // called); below, they are the driver.
        bool belowOthers = false;
        for (int f = raw.systemCall ? 0 : 1; f < raw.depth && event.where.size() < kShownFrames;
             ++f) {
            const auto* address = static_cast<const char*>(raw.frames[f]);
            Dl_info object{};
            const bool ours = ::dladdr(address, &object) != 0 &&
                              reinterpret_cast<std::uintptr_t>(object.dli_fbase) == programBase;
            if (ours && belowOthers) break;
            belowOthers = belowOthers || !ours;
            event.where.push_back(describeCode(f == 0 ? address : address - 1));
        }
        taken.push_back(std::move(event));
    }
    eventCount = 0;
    dropped = droppedEvents.exchange(0);
    return taken;
}

} // namespace zu::validate::realtime
