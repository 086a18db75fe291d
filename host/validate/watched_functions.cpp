/*
 * Decides whether a mangled symbol names a library function that a real-time call must not reach.
 * A plain C name must match an entry of kNames exactly. A symbol that starts with one of the
 * operator new or delete prefixes matches whatever follows, so every overload counts whatever its
 * argument types mangle to. Any other symbol gives false.
 */
#include "watched_functions.h"

#include <array>
#include <string_view>

namespace zu::validate {

namespace {

constexpr std::array<std::string_view, 55> kNames = {
    // Memory.
    "malloc", "calloc", "realloc", "reallocarray", "free", "cfree", "aligned_alloc", "memalign",
    "posix_memalign", "valloc", "pvalloc",
    // Locks and waits.
    "pthread_mutex_lock", "pthread_mutex_trylock", "pthread_mutex_timedlock",
    "pthread_mutex_clocklock", "pthread_mutex_unlock", "pthread_rwlock_rdlock",
    "pthread_rwlock_wrlock", "pthread_rwlock_tryrdlock", "pthread_rwlock_trywrlock",
    "pthread_rwlock_timedrdlock", "pthread_rwlock_timedwrlock", "pthread_rwlock_clockrdlock",
    "pthread_rwlock_clockwrlock", "pthread_rwlock_unlock", "pthread_cond_wait",
    "pthread_cond_timedwait", "pthread_cond_clockwait", "pthread_cond_signal",
    "pthread_cond_broadcast", "pthread_spin_lock", "pthread_spin_trylock", "pthread_barrier_wait",
    "sem_wait", "sem_timedwait", "sem_clockwait", "sem_trywait", "sem_post", "mtx_lock",
    "mtx_timedlock", "mtx_trylock", "mtx_unlock", "cnd_wait", "cnd_timedwait", "cnd_signal",
    "cnd_broadcast", "call_once", "pthread_once",
    // Threads.
    "pthread_create", "pthread_join", "pthread_timedjoin_np", "pthread_detach", "thrd_create",
    "thrd_join", "thrd_sleep"};

// operator new, new[], delete and delete[] in every form, whatever size_t mangles to.
constexpr std::array<std::string_view, 4> kOperatorPrefixes = {"_Znw", "_Zna", "_Zdl", "_Zda"};

} // namespace

bool isWatchedFunction(const std::string& symbol) {
    // The comparison is exact, so a name with any prefix or suffix added to a listed name does not
    // match here.
    for (const std::string_view name : kNames)
        if (symbol == name) return true;
    for (const std::string_view prefix : kOperatorPrefixes)
        if (symbol.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace zu::validate
