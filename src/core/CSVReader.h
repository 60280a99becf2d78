#pragma once
// The localisation tables' reader: holds the two table texts and splits them into grids.
//
// Table format: lines end with "\r\n" (or "\n" throughout); cells are separated by "^" with no
// quoting; a doubled quotation mark stands for one. Row 0 is the header: column 0 free text,
// then one column per language name, then a comment column that is never read. Other rows:
// the key, then the texts. An empty cell keeps its column, so one missing translation does not
// shift the others into the wrong language.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CSVReader : public engine::Component {
 public:
  /// A grid cell: none beyond the end of its line.
  using Cell = std::optional<std::string>;
  /// grid[column][row], with (widest line) + 1 columns and (line count) + 1 rows.
  using Grid = std::vector<std::vector<Cell>>;

  static CSVReader* Instance() { return instance_.Get(); }

  /// Builds the localisation dictionaries from the two tables.
  void Init();

  void Configure(const engine::Json& values) override;
  /// Sets the table texts directly (the story text may be absent).
  void SetTexts(std::string mainText, std::optional<std::string> storyText);

  const std::string& MainText() const { return csvFile_lang_; }
  const std::optional<std::string>& StoryText() const { return csvFileStory_lang_; }

  static Grid SplitCsvGrid(std::string_view text);
  static std::vector<std::string> SplitCsvLine(std::string_view line);
  /// Widest line of a grid (cell count).
  static size_t Width(const Grid& grid);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<CSVReader> instance_;
  std::string csvFile_lang_;
  std::optional<std::string> csvFileStory_lang_;
};
