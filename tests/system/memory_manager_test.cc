// Memory managers: the pool kind's slots, growth, last-in-first-out reuse and
// counts; the front's pooled classes, its static-buffer list and its lifetime
// at exit; the tracking kind's leak report and refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Console.h"
#include "Error.h"
#include "MemoryManager.h"
#include "MemoryManagerOptimize.h"
#include "MemoryManagerTrack.h"
#include "TestHelpers.h"

namespace {

// Destroyed after every dynamically initialised static of this file (its
// destructor is registered first), like an object of static lifetime that
// still holds a pooled object when the pools are torn down at exit.
struct LateHolder {
  // The constexpr constructor together with constinit means no dynamic initialisation is needed,
  // which is why its destructor is registered before those of the file's other statics.
  constexpr LateHolder() = default;
  ~LateHolder();
  // A pooled object that the destructor writes to and then releases, after the pools have been
  // torn down.
  struct PoolItem* item = nullptr;
  // When set, the destructor takes and returns one object and one array from the pool during exit.
  bool allocate_late = false;
};
constinit LateHolder late_holder;

// A pooled class as every class of the system declares one.
class PoolItem {
 public:
  static const SysString CLASS_NAME;
  // The pool is built with the class's own size as its slot size, the class name used in reports,
  // and a growth of 1024.
  static MemoryManager mgr_d;

  // The requested size and the class name go to getObject, which is how a derived class whose size
  // differs is refused with PoolItem's name in the report.
  static void* operator new(size_t size) { return mgr_d.getObject(size, CLASS_NAME); }
  static void operator delete(void* ptr) { mgr_d.release(ptr); }
  // The array forms bypass the slots and take plain blocks; the size is narrowed to int32_t.
  static void* operator new[](size_t size) { return mgr_d.getBlock(static_cast<int32_t>(size)); }
  static void operator delete[](void* ptr) { mgr_d.releaseBlock(ptr); }

  int64_t a = 1;
  int64_t b = 2;
  int64_t c = 3;
};
// CLASS_NAME is defined before mgr_d, so it is constructed before mgr_d's constructor uses it.
inline const SysString PoolItem::CLASS_NAME{L"PoolItem"};
inline MemoryManager PoolItem::mgr_d{sizeof(PoolItem), PoolItem::CLASS_NAME, 1024};

// Borrows the pool without a pool of its own.
class BiggerItem : public PoolItem {
 public:
  // The extra field makes sizeof(BiggerItem) larger than PoolItem's slot size, while BiggerItem
  // still inherits PoolItem's operators and pool.
  int64_t d = 4;
};

void say(const char* text) {
  // write sends the text straight to the descriptor with no stdio buffering, so text printed from
  // static destructors during exit still reaches the parent. The byte count it returns is ignored.
  ssize_t n = write(STDOUT_FILENO, text, std::strlen(text));
  (void)n;
}

LateHolder::~LateHolder() {
  if (item != nullptr) {
    // Writing to the slot shows that the pool's memory is still usable after the pool's own
    // teardown.
    item->a = 7;  // the slot is still valid memory
    delete item;
    say("late release\n");
  }
  if (allocate_late) {
    PoolItem* p = new PoolItem;
    auto* arr = new PoolItem[2];
    delete[] arr;
    delete p;
    say("late get\n");
  }
}

uintptr_t num(const void* p) { return reinterpret_cast<uintptr_t>(p); }

std::string hex(const void* p) {
  char text[32];
  // Uses the same "0x" plus lowercase hex form as the leak report, so the expected text can be
  // built from real addresses.
  snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(num(p)));
  return text;
}

struct FatalCase {
  const char* name;
  std::function<void()> body;
  std::string expected;  // the whole output, every address shown as 0x?
};

void expectFatal(const FatalCase& c) {
  SCOPED_TRACE(c.name);
  // The body runs in a child process, so a fatal exit ends only the child. Every hex address in
  // the output becomes "0x?" so that the expected text does not depend on where memory lands.
  ChildResult r = runInChild(c.body);
  r.out = replaceMatches(r.out, "0x[0-9a-f]+", "0x?");
  EXPECT_TRUE(endsFatally(r, c.expected));
}

}  // namespace

// ---------------------------------------------------------------- pool kind

TEST(MemoryManagerOptimize, FreshPoolHandsOutOneBlockInAscendingOrder) {
  MemoryManagerOptimize pool(24, 1024);
  int32_t used = -1;
  int32_t free = -1;
  // The constructor allocates no block: both counts stay 0 until the first get.
  pool.countNodes(used, free);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(free, 0);  // nothing taken before the first get

  std::vector<void*> slots;
  for (int i = 0; i < 1024; i++) slots.push_back(pool.get());
  // A fresh block hands out its slots in ascending order, each 24 bytes after the previous one.
  for (size_t i = 1; i < slots.size(); i++) ASSERT_EQ(num(slots[i]), num(slots[0]) + 24 * i);
  pool.countNodes(used, free);
  EXPECT_EQ(used, 1024);
  EXPECT_EQ(free, 0);

  // The 1025th get allocates a second block that lies outside the first. One slot of it is used,
  // leaving 1023 of its 1024 free.
  void* next = pool.get();  // a second block
  EXPECT_TRUE(num(next) < num(slots[0]) || num(next) >= num(slots[1023]) + 24);
  pool.countNodes(used, free);
  EXPECT_EQ(used, 1025);
  EXPECT_EQ(free, 1023);
  EXPECT_EQ(num(pool.get()), num(next) + 24);
}

TEST(MemoryManagerOptimize, ReleasedSlotsComeBackLastInFirstOut) {
  MemoryManagerOptimize pool(16, 1024);
  void* p = pool.get();
  void* a = pool.get();
  void* b = pool.get();
  // Released slots are pushed onto a free list and get pops the most recent one first.
  EXPECT_TRUE(pool.release(p));
  EXPECT_EQ(pool.get(), p);
  EXPECT_TRUE(pool.release(a));
  EXPECT_TRUE(pool.release(b));
  EXPECT_EQ(pool.get(), b);
  EXPECT_EQ(pool.get(), a);
  // A fresh slot follows after the reused ones.
  EXPECT_EQ(num(pool.get()), num(b) + 16);
}

TEST(MemoryManagerOptimize, GrowOneTakesABlockPerGet) {
  // With a growth of 1, each get that finds no free slot allocates a block of exactly one slot, so
  // the free count stays 0.
  MemoryManagerOptimize pool(8, 1);
  int32_t used = 0;
  int32_t free = 0;
  std::vector<void*> slots;
  for (int i = 0; i < 3; i++) {
    slots.push_back(pool.get());
    pool.countNodes(used, free);
    EXPECT_EQ(used, i + 1);
    EXPECT_EQ(free, 0);
  }
  pool.release(slots[1]);
  EXPECT_EQ(pool.get(), slots[1]);
  EXPECT_TRUE(pool.setGrow(3));
  // The only free slot was taken back, so this get allocates a block of 3 slots and uses one: 4
  // used, 2 free.
  pool.get();
  pool.countNodes(used, free);
  EXPECT_EQ(used, 4);
  EXPECT_EQ(free, 2);
}

TEST(MemoryManagerOptimize, BlocksAreSystemHeapMemory) {
  MemoryManagerOptimize pool(8, 1024);
  void* block = pool.getBlock(100);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xab, 100);
  // Blocks come from the heap, not from the slots, so both slot counts stay at zero.
  EXPECT_TRUE(pool.releaseBlock(block));
  int32_t used = 0;
  int32_t free = 0;
  pool.countNodes(used, free);
  EXPECT_EQ(used + free, 0);

  void** array = nullptr;
  int32_t size = 0;
  // A null array with size 0 grows to 4 entries; the second call adds 4 more and keeps the first 4
  // values.
  EXPECT_TRUE(pool.reallocateBlock(&array, size, 4));
  EXPECT_EQ(size, 4);
  for (int i = 0; i < 4; i++) array[i] = reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1));
  EXPECT_TRUE(pool.reallocateBlock(&array, size, 4));
  EXPECT_EQ(size, 8);
  for (int i = 0; i < 4; i++) EXPECT_EQ(num(array[i]), static_cast<uintptr_t>(i + 1));
  pool.releaseBlock(array);
}

TEST(MemoryManagerOptimize, DebugCounts) {
  ChildResult r = runInChild([] {
    MemoryManagerOptimize pool(24, 1024);
    pool.get();
    void* p = pool.get();
    pool.get();
    pool.release(p);
    // Three gets and one release leave 2 used and 1024 - 3 + 1 = 1022 free in the single block.
    pool.debug(L"counts");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "<MemoryManagerOptimize::counts> size_d = 24\n"
            "<MemoryManagerOptimize::counts> grow_size_d = 1024\n"
            "<MemoryManagerOptimize::counts> num_used_d = 2\n"
            "<MemoryManagerOptimize::counts> num_free_d = 1022\n");
}

TEST(MemoryManagerOptimize, FatalReports) {
  const std::string mmgro = "mmgro_00";
  // Zero slot sizes and zero growth are refused. A release is fatal when no slot is out, whether
  // the pool is fresh or everything was already returned. setAllocGrow(1) is refused by the
  // SysHeap it is passed to.
  const FatalCase cases[] = {
      {"size 0", [] { MemoryManagerOptimize pool(0, 1024); },
       fatalReport(mmgro, "MemoryManagerOptimize", "constructor", 52, "Invalid argument")},
      {"grow 0", [] { MemoryManagerOptimize pool(8, 0); },
       fatalReport(mmgro, "MemoryManagerOptimize", "constructor", 52, "Invalid argument")},
      {"release on a fresh pool",
       [] {
         MemoryManagerOptimize pool(8, 1024);
         int64_t x = 0;
         pool.release(&x);
       },
       fatalReport(mmgro, "MemoryManagerOptimize", "release", 54, "Memory corrupt")},
      {"release after all came back",
       [] {
         MemoryManagerOptimize pool(8, 1024);
         void* p = pool.get();
         pool.release(p);
         pool.release(p);
       },
       fatalReport(mmgro, "MemoryManagerOptimize", "release", 54, "Memory corrupt")},
      {"setGrow 0", [] { MemoryManagerOptimize(8, 4).setGrow(0); },
       fatalReport(mmgro, "MemoryManagerOptimize", "setGrow", 52, "Invalid argument")},
      {"setAllocGrow 1", [] { MemoryManagerOptimize(8, 4).setAllocGrow(1); },
       fatalReport("sh_04", "SysHeap", "setGrow", 52, "Invalid argument")},
  };
  for (const auto& c : cases) expectFatal(c);
}

// ---------------------------------------------------------------- the front

TEST(MemoryManager, PooledClassGetsSlotsOfItsOwnSize) {
  auto* first = new PoolItem;
  auto* second = new PoolItem;
  // Slots are sizeof(PoolItem) apart because mgr_d was built with that size.
  EXPECT_EQ(num(second), num(first) + sizeof(PoolItem));
  // Arrays are plain heap blocks and leave the pool alone.
  auto* array = new PoolItem[3];
  // The array took a heap block, not a slot, so third directly follows second.
  auto* third = new PoolItem;
  EXPECT_EQ(num(third), num(second) + sizeof(PoolItem));
  delete[] array;

  // The size asked for plays no part.
  void* raw = PoolItem::operator new(1);
  // Asking for 1 byte still takes a whole slot, the next one after third.
  EXPECT_EQ(num(raw), num(third) + sizeof(PoolItem));
  PoolItem::operator delete(raw);

  delete second;
  auto* again = new PoolItem;
  EXPECT_EQ(again, second);
  EXPECT_EQ(again->c, 3);
  PoolItem* none = nullptr;
  delete none;  // a null address is not given to the pool
  // The free list held raw and then second. again took second, so this new takes raw.
  EXPECT_EQ(new PoolItem, raw);
  // raw now holds a constructed PoolItem, so it is deleted through the class pointer.
  delete static_cast<PoolItem*>(raw);
  delete again;
  delete third;
  delete first;
}

TEST(MemoryManager, ForwardsToThePool) {
  // Slot size 12 with a growth of 2: the two gets share one block, 12 bytes apart.
  MemoryManager mgr(12, 2);
  void* a = mgr.get();
  void* b = mgr.get();
  EXPECT_EQ(num(b), num(a) + 12);
  EXPECT_TRUE(mgr.release(b));
  EXPECT_TRUE(mgr.release(a));
  EXPECT_EQ(mgr.get(), a);
  EXPECT_TRUE(mgr.release(a));
  // The front accepts a null address and reports success.
  EXPECT_TRUE(mgr.release(nullptr));
  EXPECT_TRUE(mgr.setGrow(4));
  EXPECT_TRUE(mgr.setAllocGrow(3));
  void** array = nullptr;
  int32_t size = 0;
  EXPECT_TRUE(mgr.reallocateBlock(&array, size, 2));
  EXPECT_EQ(size, 2);
  EXPECT_TRUE(mgr.releaseBlock(array));
  EXPECT_TRUE(MemoryManager::releaseMgrs());
}

TEST(MemoryManager, DerivedClassWithoutItsOwnPoolIsRefused) {
  // The report names PoolItem because BiggerItem inherits its CLASS_NAME and operator new.
  expectFatal({"bigger", [] { delete new BiggerItem; },
               fatalReport("mmgr_02", "PoolItem", "operator new", 52, "Invalid argument")});
}

// At exit a pool with slots still out stays usable for the objects of static
// lifetime destroyed after it; an emptied pool still serves late requests.
TEST(MemoryManager, PoolOutlivesStaticObjects) {
  // std::exit runs the static destructors, and late_holder's runs after mgr_d's. The still-held
  // slot must survive until then.
  ChildResult r = runInChild([] {
    late_holder.item = new PoolItem;
    std::exit(0);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "late release\n");

  // Nothing is held at exit this time. The pool, already emptied, must still serve a late get and
  // a late block.
  r = runInChild([] {
    late_holder.allocate_late = true;
    std::exit(0);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "late get\n");
}

TEST(MemoryManager, StaticListGrowsByThirtyTwoAndKeepsOrder) {
  // Each check leaves through a distinct exit code, so a nonzero status names the failed step, and
  // the parent expects status 0 with no output.
  ChildResult r = runInChild([] {
    MemoryManager::releaseStatics();
    std::vector<void*> buffers;
    // The first newStatic makes a 32-entry list. The 32nd buffer doubles the capacity to 64 even
    // though 32 entries would fit.
    for (int i = 0; i < 31; i++) buffers.push_back(MemoryManager::newStatic(8 + i));
    if (MemoryManager::staticSize() != 32 || MemoryManager::numStatics() != 31) std::exit(3);
    buffers.push_back(MemoryManager::newStatic(8));
    if (MemoryManager::staticSize() != 64 || MemoryManager::numStatics() != 32) std::exit(4);
    for (int i = 0; i < 32; i++) {
      if (MemoryManager::getStatic(i) != buffers[static_cast<size_t>(i)]) std::exit(5);
    }
    uint32_t generation = MemoryManager::staticGeneration();
    MemoryManager::releaseStatics();
    // Every releaseStatics changes the generation, so holders of static buffers can tell that
    // theirs were freed.
    if (MemoryManager::staticGeneration() == generation) std::exit(6);
    if (MemoryManager::numStatics() != 0 || MemoryManager::staticSize() != 0) std::exit(7);
    // Empty again: nothing to do; then a new 32-slot list.
    if (!MemoryManager::releaseStatics()) std::exit(8);
    MemoryManager::newStatic(1);
    if (MemoryManager::staticSize() != 32 || MemoryManager::numStatics() != 1) std::exit(9);
    MemoryManager::releaseStatics();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(MemoryManager, DeleteStaticKeepsTheOthersInOrder) {
  ChildResult r = runInChild([] {
    MemoryManager::releaseStatics();
    void* a = MemoryManager::newStatic(16);
    void* b = MemoryManager::newStatic(16);
    void* c = MemoryManager::newStatic(16);
    // Removing b shifts c down into index 1, and an index past the count reads as null.
    if (!MemoryManager::deleteStatic(b)) std::exit(3);
    if (MemoryManager::numStatics() != 2 || MemoryManager::getStatic(0) != a ||
        MemoryManager::getStatic(1) != c || MemoryManager::getStatic(2) != nullptr) {
      std::exit(4);
    }
    // b is no longer listed, so the second delete is reported as memory corruption.
    MemoryManager::deleteStatic(b);  // fatal
  });
  EXPECT_TRUE(endsFatally(
      r, fatalReport("mmgr_00", "MemoryManager", "deleteStatic", 54, "Memory corrupt")));
}

// While the error system is exiting, an unknown buffer is refused silently.
TEST(MemoryManager, DeleteStaticWhileExitingIsSilent) {
  // Static so the captureless callbacks can name it.
  static int64_t unknown = 0;
  ChildResult r = runInChild([] {
    // The callback runs during the fatal exit that newStatic(0) starts, after the report. While
    // exiting, deleteStatic returns false for an unknown buffer and adds no second report.
    Error::setSofPointer([] {
      bool deleted = MemoryManager::deleteStatic(&unknown);
      Console::put(deleted ? L"deleted" : L"refused");
      return true;
    });
    MemoryManager::newStatic(0);
  });
  EXPECT_TRUE(endsFatally(
      r,
      fatalReport("mmgr_00", "MemoryManager", "newStatic", 52, "Invalid argument") + "refused\n"));
}

// One owner's buffer: registered on first use, replaced (not added to) when it
// must grow, kept when it is large enough, built again after releaseStatics.
TEST(MemoryManager, StaticBufferFollowsTheList) {
  ChildResult r = runInChild([] {
    MemoryManager::releaseStatics();
    MemoryManager::StaticBuffer<wchar_t> buffer;
    wchar_t* first = buffer.reserve(10);
    if (first == nullptr || MemoryManager::numStatics() != 1) std::exit(3);
    if (MemoryManager::getStatic(0) != first) std::exit(4);
    // A reserve no larger than the current buffer returns the same memory.
    if (buffer.reserve(10) != first || buffer.reserve(1) != first) std::exit(5);
    void* other = MemoryManager::newStatic(4);
    // Growing removes the old buffer from the list and appends the new one, so other moves ahead
    // to index 0.
    wchar_t* grown = buffer.reserve(11);
    if (MemoryManager::numStatics() != 2) std::exit(6);
    if (MemoryManager::getStatic(0) != other || MemoryManager::getStatic(1) != grown) std::exit(7);
    grown[10] = L'x';  // room for all 11 characters
    MemoryManager::releaseStatics();
    // The buffer was freed by releaseStatics, so reserve registers a new one instead of returning
    // the freed memory.
    wchar_t* again = buffer.reserve(3);
    if (again == nullptr || MemoryManager::numStatics() != 1) std::exit(8);
    if (MemoryManager::getStatic(0) != again) std::exit(9);
    MemoryManager::releaseStatics();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(MemoryManager, StaticListFatalReports) {
  // Each case starts a fatal exit in its own child and expects that exit's whole output.
  const FatalCase cases[] = {
      // 2^29 wide characters are 2^31 bytes: more than newStatic can count.
      {"StaticBuffer beyond 32 bits",
       [] {
         MemoryManager::StaticBuffer<wchar_t> buffer;
         buffer.reserve(int32_t{1} << 29);
       },
       fatalReport("mmgr_00", "MemoryManager", "newStatic", 55, "No memory available")},
      {"reallocate by a negative count",
       [] {
         void** array = static_cast<void**>(std::malloc(4 * sizeof(void*)));
         int32_t size = 4;
         MemoryManagerBase::reallocate(&array, size, -2);
       },
       fatalReport("mmgrb_00", "MemoryManager", "reallocate", 52, "Invalid argument")},
      {"reallocate beyond 32 bits",
       [] {
         void** array = nullptr;
         // INT32_MAX - 8 plus 32 does not fit in int32_t, so the growth is refused instead of
         // wrapping.
         int32_t size = INT32_MAX - 8;
         MemoryManager mgr(8, 4);
         mgr.reallocateBlock(&array, size, 32);
       },
       fatalReport("mmgrb_00", "MemoryManager", "reallocate", 52, "Invalid argument")},
      {"newStatic 0", [] { MemoryManager::newStatic(0); },
       fatalReport("mmgr_00", "MemoryManager", "newStatic", 52, "Invalid argument")},
      {"newStatic -1", [] { MemoryManager::newStatic(-1); },
       fatalReport("mmgr_00", "MemoryManager", "newStatic", 52, "Invalid argument")},
      {"deleteStatic null", [] { MemoryManager::deleteStatic(nullptr); },
       fatalReport("mmgr_00", "MemoryManager", "deleteStatic", 60,
                   "Illegal NULL pointer passed as argument to method")},
  };
  for (const auto& c : cases) expectFatal(c);
}

// ---------------------------------------------------------------- tracking kind

TEST(MemoryManagerTrack, LeakReportListsSinglesThenBlocksOnce) {
  void* a = nullptr;
  void* b = nullptr;
  void* k = nullptr;
  void* u = nullptr;
  // The child is a separate process, so its writes to a, b, k and u never reach the parent. The
  // addresses come back through the first output line instead.
  ChildResult r = runInChild([&] {
    MemoryManagerTrack widgets(16, SysString(L"Widget"), 1024);
    a = widgets.get();
    b = widgets.get();
    k = widgets.getBlock(40);
    MemoryManagerTrack anonymous(8, 4);
    u = anonymous.get();
    // Report the addresses to the parent before they are listed.
    char line[64];
    snprintf(line, sizeof(line), "%p %p %p %p\n", a, b, k, u);
    say(line);
    // clear prints the leak report for what is still out: in the expected text the Widget singles
    // come with b, the later and higher address, first, then the Widget block, then the unnamed
    // manager's single.
    widgets.clear();
    anonymous.clear();
  });
  ASSERT_EQ(r.status, 0);
  size_t eol = r.out.find('\n');
  ASSERT_NE(eol, std::string::npos);
  std::sscanf(r.out.substr(0, eol).c_str(), "%p %p %p %p", &a, &b, &k, &u);
  // This order check is what makes it b, not a, that heads the expected report.
  ASSERT_LT(num(a), num(b));
  EXPECT_EQ(r.out.substr(eol + 1),
            "\nError: Dynamic memory not deleted\n"
            "\taddress = " +
                hex(b) +
                ", source = Widget (single)\n"
                "\taddress = " +
                hex(a) +
                ", source = Widget (single)\n"
                "\taddress = " +
                hex(k) +
                ", source = Widget (block)\n"
                "\taddress = " +
                hex(u) + ", source = unknown (single)\n");
}

TEST(MemoryManagerTrack, CleanManagerReportsNothing) {
  ChildResult r = runInChild([] {
    MemoryManagerTrack mgr(16, 2);
    void* p = mgr.get();
    void* q = mgr.get();
    void* s = mgr.get();  // a second block
    void* block = mgr.getBlock(8);
    mgr.release(q);
    if (mgr.get() != q) std::exit(3);
    // Every slot and block is returned, so neither clear nor the destructor prints anything. Two
    // blocks of 2 slots give the 4 free.
    for (void* x : {p, q, s}) mgr.release(x);
    mgr.releaseBlock(block);
    int32_t used = 0;
    int32_t free = 0;
    mgr.countNodes(used, free);
    if (used != 0 || free != 4 || mgr.getSize() != 16) std::exit(4);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(MemoryManagerTrack, DisplayLines) {
  ChildResult r = runInChild([] {
    MemoryManagerTrack named(8, SysString(L"Gadget"), 4);
    MemoryManagerTrack unnamed(8, 4);
    // display(bool) prints only the source line, with "block" for true, and "unknown" when no name
    // was given.
    named.display(true);
    unnamed.display(false);
    // The address form adds a tab and the address in front of the source line.
    named.display(reinterpret_cast<void*>(0xbeef0), false);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "source = Gadget (block)\n"
            "source = unknown (single)\n"
            "\taddress = 0xbeef0, source = Gadget (single)\n");
}

TEST(MemoryManagerTrack, ExitingClearIsSilentAndFreesAll) {
  // A static pointer lets the captureless callback reach the manager, which is never destroyed, so
  // only the callback's clear runs.
  static MemoryManagerTrack* mgr = nullptr;
  ChildResult r = runInChild([] {
    mgr = new MemoryManagerTrack(32, SysString(L"Leaky"), 8);
    mgr->get();
    mgr->getBlock(64);
    Error::setSofPointer([] {
      mgr->clear();
      Console::put(L"cleared");
      return true;
    });
    // Error code 52 starts the fatal exit. Its report, "Exiting." and then the callback's output
    // are expected, and no leak list comes from the clear.
    Error::handle(SysString(L"Test"), L"stop", Error::ERR_ARG, "test_00", 5);
  });
  EXPECT_TRUE(endsFatally(
      r, "test_00:5: Error in Test::stop [52] Invalid argument\n\nExiting.\ncleared\n"));
}

TEST(MemoryManagerTrack, ReleaseMgrsClearsAllAndDestructorsStayQuiet) {
  ChildResult r = runInChild([] {
    MemoryManagerTrack first(8, SysString(L"First"), 4);
    MemoryManagerTrack second(8, SysString(L"Second"), 4);
    first.getBlock(8);
    second.getBlock(8);
    // Clears every tracking manager and prints both leaks under a single heading, in an order the
    // regex leaves open. The destructors that run afterwards print nothing more.
    MemoryManager::releaseMgrs();
    say("released\n");
  });
  EXPECT_EQ(r.status, 0);
  std::string block = "\taddress = 0x[0-9a-f]+, source = ";
  EXPECT_TRUE(matchesWhole(r.out, "\nError: Dynamic memory not deleted\n(" + block +
                                      "First \\(block\\)\n" + block + "Second \\(block\\)\n|" +
                                      block + "Second \\(block\\)\n" + block +
                                      "First \\(block\\)\n)released\n"))
      << r.out;
}

TEST(MemoryManagerTrack, ReallocateRecordsTheNewArray) {
  ChildResult r = runInChild([] {
    MemoryManagerTrack mgr(8, 4);
    void** array = nullptr;
    int32_t size = 0;
    if (!mgr.reallocateBlock(&array, size, 3) || size != 3) std::exit(3);
    for (uintptr_t i = 0; i < 3; i++) array[i] = reinterpret_cast<void*>(i + 1);
    // The enlarged array is recorded in place of the old one, so releaseBlock accepts it and no
    // leak is reported.
    if (!mgr.reallocateBlock(&array, size, 2) || size != 5) std::exit(4);
    for (uintptr_t i = 0; i < 3; i++) {
      if (array[i] != reinterpret_cast<void*>(i + 1)) std::exit(5);
    }
    mgr.releaseBlock(array);  // recorded: no report
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(MemoryManagerTrack, DebugAndClearLines) {
  ChildResult r = runInChild([] {
    MemoryManagerTrack mgr(16, SysString(L"Widget"), 4);
    void* p = mgr.get();
    mgr.debug(L"state");
    mgr.release(p);
    // At DETAILED level clear prints the class line, and the destructor's own clear prints it a
    // second time.
    MemoryManagerBase::debug_level_d = Integral::DETAILED;
    mgr.clear();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "<MemoryManagerTrack::state> size_d = 16\n"
            "<MemoryManagerTrack::state> grow_size_d = 4\n"
            "<SysHeap::allocated_d> num_elements_d = 2\n"
            "<SysHeap::allocated_d> capacity_d = 10\n"
            "<SysHeap::allocated_d> grow_factor_d = 2\n"
            "<SysHeap::block_allocated_d> num_elements_d = 0\n"
            "<SysHeap::block_allocated_d> capacity_d = 0\n"
            "<SysHeap::block_allocated_d> grow_factor_d = 2\n"
            "<SysHeap::used_d> num_elements_d = 1\n"
            "<SysHeap::used_d> capacity_d = 10\n"
            "<SysHeap::used_d> grow_factor_d = 2\n"
            "<MemoryManagerTrack::state> num_used_d = 1\n"
            "<MemoryManagerTrack::state> num_free_d = 3\n"
            "<MemoryManagerTrack::clear> class = Widget\n"
            // and again from the destructor
            "<MemoryManagerTrack::clear> class = Widget\n");
}

TEST(MemoryManagerTrack, RefusesForeignAddresses) {
  const std::string mmgrt = "mmgrt_00";
  const std::string single = "\taddress = 0x?, source = Widget (single)\n";
  const std::string block = "\taddress = 0x?, source = Widget (block)\n";
  const std::string not_allocated = "Attempt to delete non-allocated pointer";
  const std::string not_on_heap = "Attempt to extract pointer which is not on heap";
  // Static so the captureless make and the cases reach the same manager. Each case runs in its own
  // child, so make builds a fresh one every time.
  static MemoryManagerTrack* mgr = nullptr;
  auto make = [] { mgr = new MemoryManagerTrack(16, SysString(L"Widget"), 8); };
  const FatalCase cases[] = {
      {"released twice",
       [&] {
         make();
         void* p = mgr->get();
         mgr->get();
         mgr->release(p);
         // The second release does not find p on the heap. The error line is followed by the
         // listing of what is still out and then the fatal report.
         mgr->release(p);
       },
       errorLine("sh_01", "SysHeap", "extract", 1702, not_on_heap) + single +
           fatalReport(mmgrt, "MemoryManagerTrack", "release", 1201, not_allocated)},
      {"released twice, nothing else out",
       [&] {
         make();
         void* p = mgr->get();
         mgr->release(p);
         // Here nothing else is out, so the heap reports itself empty instead.
         mgr->release(p);
       },
       errorLine("sh_01", "SysHeap", "extract", 1701, "Heap is empty") + single +
           fatalReport(mmgrt, "MemoryManagerTrack", "release", 1201, not_allocated)},
      {"foreign single",
       [&] {
         make();
         mgr->get();
         static int64_t foreign[2];
         mgr->release(foreign);
       },
       errorLine("sh_01", "SysHeap", "extract", 1702, not_on_heap) + single +
           fatalReport(mmgrt, "MemoryManagerTrack", "release", 1201, not_allocated)},
      {"foreign block",
       [&] {
         make();
         mgr->getBlock(8);
         static int64_t foreign[2];
         mgr->releaseBlock(foreign);
       },
       errorLine("sh_01", "SysHeap", "extract", 1702, not_on_heap) + block +
           fatalReport(mmgrt, "MemoryManagerTrack", "releaseBlock", 1201, not_allocated)},
      {"foreign array",
       [&] {
         make();
         static void* foreign[2];
         void** array = foreign;
         int32_t size = 2;
         // An array the manager never made is refused, and its block listing comes from the
         // manager's empty block record.
         mgr->reallocateBlock(&array, size, 2);
       },
       errorLine("sh_01", "SysHeap", "extract", 1701, "Heap is empty") + block +
           fatalReport(mmgrt, "MemoryManagerTrack", "reallocateBlock", 1201, not_allocated)},
      {"array without size",
       [&] {
         make();
         void** array = nullptr;
         int32_t size = 0;
         mgr->reallocateBlock(&array, size, 2);
         // array is now non-null while size says 0, and this mismatch between the two is fatal as
         // memory corruption.
         size = 0;
         mgr->reallocateBlock(&array, size, 2);
       },
       fatalReport(mmgrt, "MemoryManagerTrack", "reallocateBlock", 54, "Memory corrupt")},
      {"array size without array",
       [&] {
         make();
         void** array = nullptr;
         int32_t size = 5;
         // A nonzero size with a null array is the reverse mismatch, also fatal.
         mgr->reallocateBlock(&array, size, 2);
       },
       fatalReport(mmgrt, "MemoryManagerTrack", "reallocateBlock", 54, "Memory corrupt")},
      {"null single",
       [&] {
         make();
         // Unlike the front, the tracking kind refuses a null release as an invalid argument.
         mgr->release(nullptr);
       },
       fatalReport(mmgrt, "MemoryManagerTrack", "release", 52, "Invalid argument")},
      {"null block",
       [&] {
         make();
         mgr->releaseBlock(nullptr);
       },
       fatalReport(mmgrt, "MemoryManagerTrack", "releaseBlock", 52, "Invalid argument")},
      {"empty block",
       [&] {
         make();
         mgr->getBlock(0);
       },
       fatalReport(mmgrt, "MemoryManagerTrack", "getBlock", 52, "Invalid argument")},
      {"grow 0", [] { MemoryManagerTrack bad(8, 0); },
       fatalReport(mmgrt, "MemoryManagerTrack", "constructor", 52, "Invalid argument")},
      {"size 0", [] { MemoryManagerTrack bad(0, SysString(L"Widget"), 4); },
       fatalReport(mmgrt, "MemoryManagerTrack", "constructor", 52, "Invalid argument")},
      {"setGrow 0",
       [&] {
         make();
         mgr->setGrow(0);
       },
       fatalReport(mmgrt, "MemoryManagerTrack", "setGrow", 52, "Invalid argument")},
      {"setAllocGrow 1",
       [&] {
         make();
         mgr->setAllocGrow(1);
       },
       fatalReport("sh_04", "SysHeap", "setGrow", 52, "Invalid argument")},
  };
  for (const auto& c : cases) expectFatal(c);
}
