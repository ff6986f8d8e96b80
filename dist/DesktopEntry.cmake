# Writes the desktop entry for the program at an absolute path. The desktop entry format quotes
# an Exec argument in double quotes, with ", `, $ and \ escaped by a backslash, and every backslash
# of a value doubled once more; % is written %%.
function(tamsel_desktop_entry template output program)
  set(quoted "${program}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(TAMSEL_EXEC "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" TAMSEL_TRY_EXEC "${program}")
  configure_file("${template}" "${output}" @ONLY)
endfunction()
