#!/usr/bin/env bash
# With no printer at all, a user prints every message in two copies: each copy becomes a PDF
# file in the home directory named by the time of the run, a box names both files, and the
# program ends. An earlier file of the same name is left alone. A message file the user may
# only read prints all the same and stays as it was. Pages that go to a file are never
# prompted for, Paper Saver or not, and the file ends with its last printed page. Copies
# saved in a home that a group shares are the group's to use.
source "$E2E_LIB"
e2e_setup print_pdf_fallback
source "$(dirname "$0")/e2e_print_common.sh"
# No print server for this run, whatever the machine has.
export CUPS_SERVER=$E2E_DIR/no-cups.sock

echo "an earlier printout" >"$E2E_HOME/Tarnwick messages 2026-12-21 10-00 copy 1.pdf"
# A home that a group shares: the copies are the group's to use, whatever the account's umask.
chmod 2775 "$E2E_HOME"
umask 077
open_form
umask 022
choose_all_both_copies 2
e2e_key "$FORM" Return
e2e_answer_box 1 Return fallback-box
e2e_wait_exit "$E2E_PID" 10

box=$(grep '^BOX' "$TARNWICK_DIALOG_LOG")
first="$E2E_HOME/Tarnwick messages 2026-12-21 10-00 copy 1 (2).pdf"
second="$E2E_HOME/Tarnwick messages 2026-12-21 10-00 copy 2.pdf"
expected="BOX	Tarnwick	64	There is no printer on this computer, so the messages were saved as PDF files:\\n$first\\n$second"
[ "$box" = "$expected" ] || e2e_fail "box was [$box]"
[ "$(cat "$E2E_HOME/Tarnwick messages 2026-12-21 10-00 copy 1.pdf")" = "an earlier printout" ] ||
    e2e_fail "the earlier file was overwritten"
expect_printout "$(pdftotext -layout "$first" -)" 1
expect_printout "$(pdftotext -layout "$second" -)" 8
pdftoppm -r 80 -png -f 1 -l 1 "$second" "$E2E_ARTIFACTS/page" || e2e_fail "cannot render the page"
for file in "$first" "$second"; do
    [ "$(stat -c %a "$file")" = 664 ] || e2e_fail "$file has mode $(stat -c %a "$file"), not 664"
done
chmod 755 "$E2E_HOME"

# The same printout from a message file that may only be read. Root may write any file, so
# as root the program runs as a plain user who may write the home directory but not the file.
rm -f "$E2E_HOME"/Tarnwick\ messages*.pdf
: >"$TARNWICK_DIALOG_LOG"
"$FIXTURES" "$E2E_HOME" run || e2e_fail "cannot write the test database"
chmod 444 "$E2E_HOME/Tarnwick.Rec"
before=$(md5sum <"$E2E_HOME/Tarnwick.Rec")
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$E2E_DIR"
    chmod 777 "$E2E_HOME"
    chmod 666 "$TARNWICK_DIALOG_LOG"
    plain_runtime=$E2E_DIR/plain-runtime
    mkdir -m 700 "$plain_runtime"
    chown 65534:65534 "$plain_runtime"
    XDG_RUNTIME_DIR=$plain_runtime e2e_start --faketime "$FAKE" \
        /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups -- "./$PRINTER_PROGRAM"
else
    e2e_start --faketime "$FAKE" "$PRINTER_PROGRAM"
fi
FORM=$(e2e_wait_window '^Tarnwick - Print$') || exit 1
e2e_wait_ready "$FORM"
choose_all_both_copies 1
e2e_key "$FORM" Return
e2e_answer_box 1 Return read-only-box
e2e_wait_exit "$E2E_PID" 10
box=$(grep '^BOX' "$TARNWICK_DIALOG_LOG")
only="$E2E_HOME/Tarnwick messages 2026-12-21 10-00 copy 1.pdf"
expected="BOX	Tarnwick	64	There is no printer on this computer, so the messages were saved as a PDF file:\\n$only"
[ "$box" = "$expected" ] || e2e_fail "from a read-only file, the box was [$box]"
expect_printout "$(pdftotext -layout "$only" -)" 1
[ "$(md5sum <"$E2E_HOME/Tarnwick.Rec")" = "$before" ] || e2e_fail "the read-only file changed"

# Several pages with Paper Saver: no prompt to turn a page over, one box naming the file.
rm -f "$E2E_HOME"/Tarnwick\ messages*.pdf
chmod 644 "$E2E_HOME/Tarnwick.Rec"
print_long_with_paper_saver
e2e_answer_box 1 Return paper-saver-box
e2e_wait_exit "$E2E_PID" 10
[ "$(grep -c '^BOX' "$TARNWICK_DIALOG_LOG")" -eq 1 ] || e2e_fail "boxes: $(e2e_dialog_log)"
grep -q "^BOX${TAB}Tarnwick${TAB}64${TAB}There is no printer on this computer" "$TARNWICK_DIALOG_LOG" ||
    e2e_fail "the box does not name the file: $(e2e_dialog_log)"
pages=$(pdfinfo "$only" | awk '/^Pages:/ { print $2 }')
[ "$pages" -ge 2 ] || e2e_fail "70 messages took $pages page(s)"
pdftotext -f "$pages" -l "$pages" "$only" - | grep -q '^70\.) Reminder number 70$' ||
    e2e_fail "the last of $pages pages does not end the printout"
e2e_log "ok"
