// The script holds its word lists as bash arrays filled from the tables; the
// completion function itself is fixed text and needs nothing but bash.
#include "cli/options/BashCompletion.h"

#include "cli/options/CommandLine.h"
#include "imaging/decode/PictureFormats.h"

namespace tavistry {
namespace {

// The option spellings that take a value of kind, as a bash case pattern
// ("-o|--output"); empty for none.
std::string SpellingsTaking(OptionValue kind) {
  std::string pattern;
  for (const OptionSpelling& option : OptionSpellings()) {
    if (option.value != kind)
      continue;
    if (option.letter != '\0')
      pattern += (pattern.empty() ? "-" : "|-") + std::string(1, option.letter);
    pattern += (pattern.empty() ? "--" : "|--") + std::string(option.name);
  }
  return pattern;
}

std::string AllSpellings() {
  std::string words;
  for (const OptionSpelling& option : OptionSpellings()) {
    if (option.letter != '\0')
      words += " -" + std::string(1, option.letter);
    words += " --" + std::string(option.name);
  }
  return words.substr(1);
}

// A case arm of the value kind, or nothing when no option takes it.
std::string CaseArm(OptionValue kind, const std::string& action) {
  const std::string pattern = SpellingsTaking(kind);
  return pattern.empty() ? "" : "    " + pattern + ")\n      " + action + "\n      return ;;\n";
}

}  // namespace

std::string BashCompletionScript() {
  return "# bash completion for tavistry-sheet, made by tavistry-sheet itself from its\n"
         "# option table and its table of picture formats.\n"
         "_tavistry_sheet() {\n"
         "  local current=${COMP_WORDS[COMP_CWORD]}\n"
         "  local previous=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  local options='" +
         AllSpellings() +
         "'\n"
         "  local extensions='" +
         ExtensionsWithPixels(" ") +
         "'\n"
         "  local IFS=$'\\n'\n"
         "  COMPREPLY=()\n"
         "  case $previous in\n" +
         CaseArm(OptionValue::FileName, "COMPREPLY=($(compgen -f -- \"$current\"))") +
         CaseArm(OptionValue::FormatName,
                 "COMPREPLY=($(compgen -W $'jpeg\\npng' -- \"$current\"))") +
         CaseArm(OptionValue::Number, ":") + CaseArm(OptionValue::Size, ":") +
         "  esac\n"
         "  if [[ $current == -* ]]; then\n"
         "    COMPREPLY=($(IFS=' '; compgen -W \"$options\" -- \"$current\"))\n"
         "    return\n"
         "  fi\n"
         "  local name extension\n"
         "  COMPREPLY=($(compgen -d -- \"$current\"))\n"
         "  for name in $(compgen -f -- \"$current\"); do\n"
         "    [[ -d $name || $name != *.* ]] && continue\n"
         "    extension=.${name##*.}\n"
         "    [[ \" $extensions \" == *\" ${extension,,} \"* ]] && COMPREPLY+=(\"$name\")\n"
         "  done\n"
         "}\n"
         "complete -o filenames -F _tavistry_sheet tavistry-sheet\n";
}

}  // namespace tavistry
