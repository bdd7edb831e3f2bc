// The export options, each declared once: its field, its command-line flag and help, its
// character-file key, its dialog control and its range. charmaker-export's command line,
// character files, the Export Options dialog and the range check are made from these rows, so
// a new option is a field of TExportOptions, a row here and the code that uses it.
//
// The background is not a row: one text ("R,G,B") sets two fields, and the dialog shows it as a
// list beside a colour chooser. Each user handles it plainly beside the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/export_options.h"

// How an option's value is stored and written, whatever its field's type: a whole number, a
// switch as 0 or 1, a choice as the index of its word (its enum's value).
enum class TOptionKind {
  Number,  // lowest..highest; with `automatic`, also 0 (automatic)
  Switch,  // false or true
  Choice,  // one of words
};

enum class TOptionControl {
  Spin,   // a number field with suffix; with `automatic`, its lowest step reads automaticLabel
  Check,  // a check box whose text is label: checked is 1 (a Choice: its second word)
  Combo,  // a list of items, in the order of words
};

// Reads and sets one field of TExportOptions as a whole number.
struct TOptionField {
  int32_t (*get)(const TExportOptions& options);
  void (*set)(TExportOptions& options, int32_t value);
};

template <auto Member>
TOptionField FieldOf() {
  using TValue = std::remove_cvref_t<decltype(std::declval<TExportOptions&>().*Member)>;
  return {[](const TExportOptions& options) { return int32_t(options.*Member); },
          [](TExportOptions& options, int32_t value) { options.*Member = TValue(value); }};
}

struct TOptionRow {
  const char* key;  // in a character file's "export" object; also the option's name in code
  TOptionField field;
  TOptionKind kind;
  int32_t lowest = 0, highest = 0;      // Number: the range (command line, file, dialog, check)
  const char* automatic = nullptr;      // Number: the command line's word for 0, which is allowed
  std::vector<const char*> words = {};  // Choice: the command line's and the file's words
  // The command line. A switch also takes "--no-" and its name.
  const char* flag = nullptr;       // "--padding"
  const char* valueName = nullptr;  // what the help shows for its value ("N"); not for switches
  const char* help = nullptr;
  bool sheetOnly = false;  // shapes sprite sheets: refused for a Godot scene
  // Character files: false writes it always; true only when it differs from the default, so
  // that files saved before it existed read back unchanged.
  bool fileOmitsDefault = false;
  // The dialog: a field named dialogName, in the order of dialogPlace.
  TOptionControl control = TOptionControl::Spin;
  const char* dialogName = nullptr;
  const char* label = nullptr;           // the form's label ("Padding:") or the check box's text
  const char* suffix = "";               // Spin: " px"
  const char* automaticLabel = nullptr;  // Spin with automatic
  std::vector<const char*> items = {};   // Combo
  int32_t dialogPlace = 0;
  // The range check's message: "The <what> must be 0 to 64 <unit>, not 99".
  const char* what = nullptr;
  const char* unit = nullptr;
};

// Every row, in the order of the command line's help and of character files.
const std::vector<TOptionRow>& ExportOptionRows();

// The row of key; raises std::logic_error for a key no row has (a mistake in the program).
const TOptionRow& ExportOptionRow(const std::string& key);

// "--no-split" for "--split".
std::string NegatedFlag(const TOptionRow& row);

// The row's value as the command line and a file write it ("4", "packed", "auto"); switches
// have no text.
std::string OptionText(const TOptionRow& row, int32_t value);
// The value of text for a Number or Choice row, nothing for text it does not accept.
std::optional<int32_t> ParseOptionText(const TOptionRow& row, const std::string& text);
