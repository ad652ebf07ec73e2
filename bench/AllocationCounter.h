#pragma once
// Counts heap allocations and tells those made by game code from the rest, for benchmarks.
//
// Including this header replaces the global operator new and delete of the program: include it in
// exactly one source file of a benchmark. Prepare() reads the executable's symbol table (nm) once;
// after that every counted allocation takes its call stack (backtrace), and the innermost frame
// that is game code (game:: or content::) names the site. Frames of the autoplay bot are a test
// harness: an allocation made under one of them counts as the harness's, never the game's. Nothing
// allocates while counting: the site table is sized in Prepare().
//
//   alloccount::Prepare();
//   alloccount::Start(bucket);   ... code under test ...   alloccount::Stop();
//   alloccount::Bucket(bucket).game, alloccount::PrintSites(bucket, stdout)
//   alloccount::PrintPlatformSites(bucket, stdout)   (the platform's own, by innermost engine:: frame)
//
// A bucket is a slot of counts (say 0 for whole frames, 1 for fixed steps); `Chooser` may pick the
// bucket per allocation (for instance from Engine::inFixedStep()).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // malloc/free pairs GCC cannot see through

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace alloccount {

constexpr int kBuckets = 4;
constexpr int kDepth = 32;

struct Counts {
    std::size_t total = 0;    // every allocation
    std::size_t game = 0;     // with game code on the stack
    std::size_t harness = 0;  // made for the autoplay bot
    std::size_t library = 0;  // of the platform's, made inside a library it called (the GL driver compiling a shader)
};

namespace detail {

struct Symbol {
    unsigned long long address;
    std::string name;
    enum Kind : unsigned char { Other, Game, Harness, Platform } kind;
};

inline std::vector<Symbol> symbols;
inline std::uintptr_t base = 0;
inline std::vector<std::size_t> sites[kBuckets];          // per symbol index
inline std::vector<std::size_t> platformSites[kBuckets];  // innermost engine:: frame, when no game one
inline std::vector<std::size_t> librarySites[kBuckets];   // the same, when a library made it below that frame
// Address ranges of the program's own code and of the C/C++ runtime; a frame in neither is another
// library's (the GL driver's shader compiler, which uses operator new).
struct Range {
    std::uintptr_t from = 0, to = 0;
    bool program = false;
};
inline std::vector<Range> ownCode;
inline Counts counts[kBuckets];
inline bool counting = false;
inline int bucket = 0;
inline int (*chooser)() = nullptr;
inline thread_local bool inside = false;

// (game site, first function it called on the way to the allocation) pairs, open addressing; the
// callee is the symbol of the frame just inside the game frame, or the site itself when the game
// function allocated directly (an inlined container growth, a coroutine frame).
struct Pair {
    std::size_t site = 0, callee = 0, count = 0;
    int bucket = -1;
};
inline std::vector<Pair> pairs;  // sized in Prepare()
inline bool innermostCallee = false;

// Whole stacks of the first game allocations of one bucket, kept for printing (TraceStacks).
struct Stack {
    void* frames[kDepth];
    int depth = 0;
};
inline std::vector<Stack> stacks;  // sized by TraceStacks
inline std::size_t stacksKept = 0;
inline int stackBucket = -1;
inline std::string stackSite;  // kept only when the innermost game function's name holds this

inline void NotePair(int b, std::size_t site, std::size_t callee) {
    if (pairs.empty()) return;
    std::size_t h = (site * 40503u ^ callee * 2654435761u ^ static_cast<std::size_t>(b)) % pairs.size();
    for (std::size_t probe = 0; probe < pairs.size(); ++probe, h = (h + 1) % pairs.size()) {
        Pair& p = pairs[h];
        if (p.bucket < 0) p = {site, callee, 0, b};
        if (p.bucket == b && p.site == site && p.callee == callee) {
            ++p.count;
            return;
        }
    }
}

inline Symbol::Kind KindOf(const std::string& f) {
    if (f.rfind("AutoplayBot", 0) == 0) return Symbol::Harness;
    if (f.rfind("game::", 0) == 0 || f.rfind("content::", 0) == 0) return Symbol::Game;
    if (f.rfind("engine::", 0) == 0) return Symbol::Platform;
    return Symbol::Other;
}

// The program's function at `address`; null outside the program (a library's frame).
inline const Symbol* Find(void* address, std::size_t* index) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (std::none_of(ownCode.begin(), ownCode.end(),
                     [at](const Range& r) { return r.program && at >= r.from && at < r.to; }))
        return nullptr;
    auto a = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address) - base);
    auto it = std::upper_bound(symbols.begin(), symbols.end(), a,
                               [](unsigned long long x, const Symbol& s) { return x < s.address; });
    if (it == symbols.begin()) return nullptr;
    --it;
    *index = static_cast<std::size_t>(it - symbols.begin());
    return &*it;
}

inline bool InOwnCode(void* frame) {
    auto a = reinterpret_cast<std::uintptr_t>(frame);
    for (const Range& r : ownCode)
        if (a >= r.from && a < r.to) return true;
    return false;
}

inline void Note() {
    if (!counting || inside) return;
    inside = true;
    int b = chooser ? std::clamp(chooser(), 0, kBuckets - 1) : bucket;
    Counts& c = counts[b];
    ++c.total;
    void* frames[kDepth];
    int depth = backtrace(frames, kDepth);
    std::size_t platform = 0;
    bool owned = false, inPlatform = false, inLibrary = false;
    for (int k = 0; k < depth; ++k) {
        std::size_t index = 0;
        if (!inPlatform && !InOwnCode(frames[k])) inLibrary = true;
        const Symbol* s = Find(frames[k], &index);
        if (s && s->kind == Symbol::Platform && !inPlatform) platform = index, inPlatform = true;
        if (!s || s->kind == Symbol::Other || s->kind == Symbol::Platform) continue;
        owned = true;
        if (s->kind == Symbol::Harness) {
            ++c.harness;
        } else {
            ++c.game;
            ++sites[b][index];
            if (b == stackBucket && stacksKept < stacks.size() &&
                (stackSite.empty() || s->name.find(stackSite) != std::string::npos)) {
                Stack& st = stacks[stacksKept++];
                st.depth = depth;
                std::copy(frames, frames + depth, st.frames);
            }
            std::size_t callee = index;
            for (int inner = innermostCallee ? 0 : k - 1; innermostCallee ? inner < k : inner >= 0;
                 inner += innermostCallee ? 1 : -1) {
                std::size_t i = 0;
                const Symbol* cs = Find(frames[inner], &i);
                if (!cs) continue;
                const bool allocator = cs->name.rfind("operator new", 0) == 0 || cs->name.rfind("alloccount::", 0) == 0;
                if (allocator && !innermostCallee) break;
                if (allocator) continue;
                callee = i;
                break;
            }
            NotePair(b, index, callee);
        }
        break;
    }
    if (!owned && inPlatform) {
        ++platformSites[b][platform];
        if (inLibrary) ++librarySites[b][platform], ++c.library;
    }
    inside = false;
}

}  // namespace detail

// Reads the program's function symbols; call once, before counting.
inline void Prepare() {
    using namespace detail;
    // The first entry is the program itself; the runtime's libraries count as its own code.
    bool first = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* first) {
            const char* name = info->dlpi_name ? info->dlpi_name : "";
            const bool program = *static_cast<bool*>(first);
            *static_cast<bool*>(first) = false;
            if (program) base = info->dlpi_addr;
            const char* file = std::strrchr(name, '/');
            file = file ? file + 1 : name;
            const bool runtime = !std::strncmp(file, "libstdc++", 9) || !std::strncmp(file, "libc.", 5) ||
                                 !std::strncmp(file, "libgcc_s", 8) || !std::strncmp(file, "libasan", 7) ||
                                 !std::strncmp(file, "libubsan", 8);
            if (!program && !runtime) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                ownCode.push_back({info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz, program});
            }
            return 0;
        },
        &first);
    std::string cmd = "nm -C --defined-only '" + std::filesystem::read_symlink("/proc/self/exe").string() + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            char* end = nullptr;
            unsigned long long a = std::strtoull(line, &end, 16);
            if (!end || end[0] != ' ' || !std::strchr("TtWw", end[1]) || end[2] != ' ') continue;
            std::string name = end + 3;
            if (!name.empty() && name.back() == '\n') name.pop_back();
            Symbol::Kind kind = KindOf(name);
            symbols.push_back({a, std::move(name), kind});
        }
        pclose(p);
    }
    std::sort(symbols.begin(), symbols.end(), [](const Symbol& x, const Symbol& y) { return x.address < y.address; });
    for (auto& s : sites) s.assign(symbols.size(), 0);
    for (auto& s : platformSites) s.assign(symbols.size(), 0);
    for (auto& s : librarySites) s.assign(symbols.size(), 0);
    pairs.assign(16384, {});
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder before anything is counted
}

inline void Start(int bucket = 0) {
    detail::bucket = bucket;
    detail::counting = true;
}
inline void Stop() { detail::counting = false; }
// Picks the bucket of each allocation while counting (null: the one given to Start).
inline void Chooser(int (*choose)()) { detail::chooser = choose; }
// Whether PrintCallees names the function the game site called (the default) or the innermost
// function that allocated.
inline void InnermostCallees(bool on) { detail::innermostCallee = on; }
inline Counts& Bucket(int bucket) { return detail::counts[bucket]; }
inline void Reset(int bucket) {
    detail::counts[bucket] = {};
    std::fill(detail::sites[bucket].begin(), detail::sites[bucket].end(), 0);
    std::fill(detail::platformSites[bucket].begin(), detail::platformSites[bucket].end(), 0);
    std::fill(detail::librarySites[bucket].begin(), detail::librarySites[bucket].end(), 0);
    for (auto& p : detail::pairs)
        if (p.bucket == bucket) p.count = 0;
}

// The game functions that allocated in `bucket`, most first: "  count  function".
inline void PrintSites(int bucket, std::FILE* out, const char* prefix = "") {
    std::vector<std::pair<std::size_t, std::size_t>> list;  // count, symbol
    const auto& s = detail::sites[bucket];
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i]) list.emplace_back(s[i], i);
    std::sort(list.rbegin(), list.rend());
    for (auto& [n, i] : list) std::fprintf(out, "%8zu  %s%s\n", n, prefix, detail::symbols[i].name.substr(0, 120).c_str());
}

// Keeps the whole stacks of the first `count` game allocations in `bucket` (call before counting).
// With `site`, only allocations whose innermost game function's name holds it.
inline void TraceStacks(int bucket, std::size_t count, const std::string& site = {}) {
    detail::stackSite = site;
    detail::stacks.assign(count, {});
    detail::stacksKept = 0;
    detail::stackBucket = bucket;
}

// Prints the kept stacks, innermost frame first, named by the program's symbols.
inline void PrintStacks(std::FILE* out) {
    using namespace detail;
    for (std::size_t i = 0; i < stacksKept; ++i) {
        std::fprintf(out, "  stack %zu:\n", i + 1);
        for (int k = 0; k < stacks[i].depth; ++k) {
            std::size_t index = 0;
            const Symbol* sym = Find(stacks[i].frames[k], &index);
            std::fprintf(out, "      %s\n", sym ? sym->name.substr(0, 150).c_str() : "?");
        }
    }
}

// The platform functions (innermost engine:: frame) that allocated in `bucket` with no game code
// or bot on the stack, most first, at most `limit`, each with how many of those a library it called
// made (the GL driver compiling a shader variant on its first use, say).
inline void PrintPlatformSites(int bucket, std::FILE* out, std::size_t limit = 12) {
    std::vector<std::pair<std::size_t, std::size_t>> list;  // count, symbol
    const auto& s = detail::platformSites[bucket];
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i]) list.emplace_back(s[i], i);
    std::sort(list.rbegin(), list.rend());
    if (list.size() > limit) list.resize(limit);
    for (auto& [n, i] : list) {
        const std::size_t inLibrary = detail::librarySites[bucket][i];
        std::fprintf(out, "%8zu  %s\n", n, detail::symbols[i].name.substr(0, 120).c_str());
        if (inLibrary) std::fprintf(out, "          %8zu of them inside a library it called\n", inLibrary);
    }
}

// For each game site of `bucket` (most first), the functions it called that allocated, most first:
// what to change to stop it allocating. At most `perSite` callees a site.
inline void PrintCallees(int bucket, std::FILE* out, std::size_t perSite = 4) {
    using namespace detail;
    std::vector<std::pair<std::size_t, std::size_t>> list;  // count, symbol
    const auto& s = sites[bucket];
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i]) list.emplace_back(s[i], i);
    std::sort(list.rbegin(), list.rend());
    for (auto& [n, site] : list) {
        std::fprintf(out, "%8zu  %s\n", n, symbols[site].name.substr(0, 120).c_str());
        std::vector<std::pair<std::size_t, std::size_t>> callees;
        for (const Pair& p : pairs)
            if (p.bucket == bucket && p.site == site) callees.emplace_back(p.count, p.callee);
        std::sort(callees.rbegin(), callees.rend());
        if (callees.size() > perSite) callees.resize(perSite);
        for (auto& [m, callee] : callees)
            std::fprintf(out, "          %8zu  <- %s\n", m,
                         callee == site ? "(itself)" : symbols[callee].name.substr(0, 110).c_str());
    }
}

}  // namespace alloccount

void* operator new(std::size_t n) {
    alloccount::detail::Note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    alloccount::detail::Note();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    alloccount::detail::Note();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    alloccount::detail::Note();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    alloccount::detail::Note();
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
