// Walking a level costs per block, not per byte: the tile data is stepped over by arithmetic.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "level/C_LevelInfo.h"
#include "support/model/LevelBuilder.h"

namespace {

using pixwright::LevelBuilder;

// One file per tile count, made on first use and removed at exit.
class LevelFiles {
 public:
  // Runs during static destruction, because gFiles lives at namespace scope, so the files last
  // through every benchmark of the process.
  ~LevelFiles() {
    for (const auto& [tiles, path] : paths_) std::filesystem::remove(path);
  }
  const std::string& For(int tiles) {
    // operator[] inserts an empty string for a new tile count, and an empty path means the file is
    // not built yet. The returned reference stays good when other counts are added, since std::map
    // does not move its entries.
    auto& path = paths_[tiles];
    if (path.empty()) {
      path = (std::filesystem::temp_directory_path() /
              ("pw-bench-level-" + std::to_string(tiles) + ".sk2"))
                 .string();
      LevelBuilder b(0x2D);
      b.SetPatternFill(true);
      b.SetTileCount(static_cast<std::uint32_t>(tiles));
      for (int r = 0; r < 200; ++r) b.AddRoom({40, 4, 8, 8, 3, 5});
      b.SetCount(LevelBuilder::Block::MeshData, 5000).SetCount(LevelBuilder::Block::Items, 300);
      // Each raw block needs its count times its record size in bytes: here 2000 * 20 = 40000.
      b.SetObjectTexturesRaw(2000, std::vector<std::uint8_t>(2000 * 20, 1));
      b.SetSpriteTexturesRaw(100, std::vector<std::uint8_t>(100 * 16, 2));
      b.SetSpriteSequencesRaw(10, std::vector<std::uint8_t>(10 * 8, 3));
      b.SetAnimatedTextureGroups({{1, 2, 3}, {4, 5}});
      b.WriteFile(path);
    }
    return path;
  }

 private:
  std::map<int, std::string> paths_;
};

LevelFiles gFiles;

void BM_WalkLevel(benchmark::State& state) {
  // The file is built before the loop starts, so its cost stays out of the timing.
  const std::string& path = gFiles.For(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new object per pass makes each one open and walk the file from the start.
    pixwright::C_LevelInfo level;
    level.Init(path);
    if (!level.WalkComplete()) state.SkipWithError(level.StopReason().c_str());
    benchmark::DoNotOptimize(level.OffsetItems());
  }
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WalkLevel)->Arg(2)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

// --write-level=PATH writes a 64-tile level (about 12 MB) for bench/insert_vs_cp.sh and exits.
int main(int argc, char** argv) {
  const std::string flag = "--write-level=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // rfind with position 0 tests only the start of the argument, so this is a prefix match.
    if (arg.rfind(flag, 0) == 0) {
      const std::string& made = gFiles.For(64);
      std::error_code ec;
      // Copied, not moved, because the destructor of gFiles still removes the original. The
      // error_code form turns a failed copy into exit status 1 instead of an exception.
      std::filesystem::copy_file(made, arg.substr(flag.size()),
                                 std::filesystem::copy_options::overwrite_existing, ec);
      return ec ? 1 : 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
