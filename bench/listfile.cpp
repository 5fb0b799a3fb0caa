// Reading and saving list files at the format's limits and at a typical size, with the heap
// the limit-sized document holds and peaks at.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/TextureListDocument.h"
#include "listfile/C_ListInfo.h"
#include "listfile/ListWriter.h"
#include "support/model/ListBuilder.h"

namespace {
// Atomic because operator new and delete can run on any thread.
std::atomic<std::int64_t> gLive{0};
std::atomic<std::int64_t> gPeak{0};
// Only the memory benchmark counts, so the others time the plain allocator.
std::atomic<bool> gCounting{false};

// fetch_add returns the total before the change, so delta is added again to get the new one. When
// the exchange fails, it reloads peak: with now 150 and peak 100, another thread storing 170 makes
// the exchange fail, peak becomes 170 and the loop ends without lowering it.
void Track(std::int64_t delta) {
  const std::int64_t now = gLive.fetch_add(delta) + delta;
  std::int64_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

// Replaces the global allocator for the whole program, including the default array forms, which
// call this one. A request for 0 bytes becomes 1, since malloc(0) may return null and would look
// like a failure. The usable size is counted, not n, because delete can ask for the same figure
// from the pointer alone.
void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  if (gCounting) Track(static_cast<std::int64_t>(malloc_usable_size(p)));
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  // The size has to be read before free, while the block still belongs to the program.
  if (gCounting) Track(-static_cast<std::int64_t>(malloc_usable_size(p)));
  std::free(p);
}
// Forwards to the unsized form so both subtract the same usable size.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace pixwright {
namespace {

// Row counts for one generated list. The animation members number groups * membersPerGroup, 2000 *
// 4 = 8000 for kLimits.
struct Shape {
  int textures, sprites, sequences, groups, membersPerGroup;
};
constexpr Shape kLimits{32767, 32767, 8000, 2000, 4};
constexpr Shape kTypical{3000, 500, 50, 100, 4};

std::string MakeList(const Shape& s, const char* name) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  ListBuilder b;
  b.Version(kVersion3).BitMapName("C:\\sunkeep\\tiles.bmp").LevelFileName("C:\\sunkeep\\a.sk2");
  for (int i = 0; i < s.textures; ++i) {
    ObjectTextureRecord r;
    r.attribute = static_cast<std::int16_t>(i % 3);
    r.tile = static_cast<std::int16_t>(i % 40);
    // The cast keeps the low byte, so the coordinate repeats every 256 textures: i = 300 gives 44.
    r.corners = {{{1, static_cast<std::uint8_t>(i), 1, 7},
                  {255, 200, 1, 7},
                  {255, 200, 255, 90},
                  {1, static_cast<std::uint8_t>(i), 255, 90}}};
    b.AddObjectTexture(r);
  }
  for (int g = 0; g < s.groups; ++g) {
    std::vector<std::int16_t> members;
    for (int m = 0; m < s.membersPerGroup; ++m) {
      // Groups take consecutive texture indexes, and the remainder keeps them below s.textures. In
      // kLimits the last one is 1999 * 4 + 3 = 7999, so it does not wrap there.
      members.push_back(static_cast<std::int16_t>((g * s.membersPerGroup + m) % s.textures));
    }
    b.AddAnimGroup(members);
  }
  for (int i = 0; i < s.sprites; ++i) {
    b.AddSpriteTexture({static_cast<std::int16_t>(i % 40), 10, 20, 64, 64, -32, -64, 32, 0});
  }
  for (int i = 0; i < s.sequences; ++i) {
    // The remainder keeps the value within 16 bits. With 8000 sequences the largest is 4 * 7999 =
    // 31996; wrapping would begin at i = 8192, where 32768 becomes 1.
    b.AddSpriteSequence({i, -4, static_cast<std::int16_t>((4 * i) % 32767)});
  }
  b.WriteTo(path);
  return path;
}

const std::string& LimitList() {
  // A local static, so the list is generated on the first call and later callers share the file.
  static const std::string path = MakeList(kLimits, "pw-bench-limits.skt");
  return path;
}
const std::string& TypicalList() {
  static const std::string path = MakeList(kTypical, "pw-bench-typical.skt");
  return path;
}

// Init runs once, outside the timing, and each pass then reads the sections again. The tables are
// cleared with the clock stopped, so every read starts from empty ones and the row total after the
// loop is that of a single read.
void ReadList(benchmark::State& state, const std::string& path) {
  TextureListDocument doc;
  C_ListInfo info;
  if (info.Init(path, "", "", doc) != 0) state.SkipWithError("cannot open the list");
  for (auto _ : state) {
    state.PauseTiming();
    doc.ClearTables();
    state.ResumeTiming();
    info.GetAllListContents();
    benchmark::DoNotOptimize(doc.Textures().Count());
  }
  state.counters["rows"] =
      static_cast<double>(doc.Textures().Count() + doc.Sprites().Count() + doc.Sequences().Count() +
                          doc.Anims().Count() + doc.AnimDetails().Count());
}

void BM_ReadLimitList(benchmark::State& state) { ReadList(state, LimitList()); }
void BM_ReadTypicalList(benchmark::State& state) { ReadList(state, TypicalList()); }

// The whole save: image, temporary file, fsync and rename.
void BM_SaveLimitList(benchmark::State& state) {
  TextureListDocument doc;
  C_ListInfo reader;
  reader.Init(LimitList(), "", "", doc);
  reader.GetAllListContents();
  const std::string out = LimitList() + ".saved";
  C_ListInfo writer;
  const std::int32_t v3 = kVersion3;
  // Removed before Init, so the writer is not set up over a file left by an earlier run.
  std::filesystem::remove(out);
  writer.Init(out, "", "tiles.bmp", doc, &v3);
  for (auto _ : state) {
    if (writer.PutAllListContents() != 0) state.SkipWithError(writer.LastError().c_str());
  }
  // Must be read before the next line deletes the file.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  std::filesystem::remove(out);
}

// Only the conversion of the tables into the file image, without the disk.
void BM_BuildLimitImage(benchmark::State& state) {
  TextureListDocument doc;
  C_ListInfo reader;
  reader.Init(LimitList(), "", "", doc);
  reader.GetAllListContents();
  const ListHeaderFields header{kVersion3, 0, "tiles.bmp", ""};
  for (auto _ : state) {
    // Constructed inside the loop, so the time covers setting up the writer as well as Build.
    ListWriter w(header, doc.Textures(), doc.Anims(), doc.AnimDetails(), doc.Sprites(),
                 doc.Sequences());
    auto image = w.Build();
    benchmark::DoNotOptimize(image);
  }
}

// Heap held by the limit-sized document once read, and the peak while reading it.
void BM_LimitDocumentMemory(benchmark::State& state) {
  // Generates the file before counting starts; otherwise the builder's own allocations would show
  // up in the peak of the first pass.
  LimitList();
  std::int64_t held = 0;
  std::int64_t peak = 0;
  for (auto _ : state) {
    gLive.store(0);
    gPeak.store(0);
    gCounting = true;
    const std::int64_t base = 0;
    {
      auto doc = std::make_unique<TextureListDocument>();
      C_ListInfo info;
      info.Init(LimitList(), "", "", *doc);
      info.GetAllListContents();
      // Taken while doc and info are both alive, so the figure includes any heap info still owns.
      held = gLive.load() - base;
      peak = gPeak.load() - base;
    }
    gCounting = false;
  }
  state.counters["held_MB"] = static_cast<double>(held) / (1 << 20);
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(LimitList())) / (1 << 20);
}

BENCHMARK(BM_ReadLimitList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTypicalList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLimitList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildLimitImage)->Unit(benchmark::kMillisecond);
// The pass count is fixed, and the counters report the last of the three passes.
BENCHMARK(BM_LimitDocumentMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pixwright

BENCHMARK_MAIN();
