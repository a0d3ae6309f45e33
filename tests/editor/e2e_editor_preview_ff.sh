#!/usr/bin/env bash
# A message holding character 255, the preview line's own separator ("L'Haÿ-les-Roses"),
# reaches the checker's box whole: addressees, text and time frame each where they belong.
source "$E2E_LIB"
e2e_setup editor_preview_ff
source "$(dirname "$0")/e2e_editor_common.sh"

write_messages <<'LINES'
Meet in L'Haÿ-les-Roses|Zoë, Haÿ|03/07/25|03/07/25|09:30 am|09:30 am|0|00101|10001000|00000001
LINES

start_editor
e2e_key "$w" Next Down
e2e_wait_idle "$editor"
e2e_key "$w" alt+p
e2e_answer_box 1 Return preview
text=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n 1p | cut -f4-)
expected="Zoë, Haÿ,\n     Meet in L'Haÿ-les-Roses\n\nAt 09:30 am\nIt is currently"
[ "${text#"$expected"}" != "$text" ] ||
    e2e_fail "the preview said [$text], expected it to begin [$expected]"

e2e_key "$w" alt+q
e2e_wait_exit "$editor" 10
e2e_finish
