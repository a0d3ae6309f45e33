#!/usr/bin/env bash
# A user prints every message in two copies on a real print queue: a private print server
# with a queue on the cups-pdf device, the machine's default. Two jobs reach the queue and
# come out as two PDF files whose text reads in order; a page is kept as a picture. A print
# server that goes away in the middle of a run loses none of the pages already made.
source "$E2E_LIB"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: a print server with the cups-pdf device can only be started as root"
    exit 77
fi
for tool in cupsd lpadmin lpstat pdftotext pdftoppm; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$PPD" ] || { echo "FAIL: the cups-pdf driver is not installed" >&2; exit 1; }

e2e_setup print_cups_queue
source "$(dirname "$0")/e2e_print_common.sh"
PDF_INSTANCE=tarnwick-e2e-$$
trap 'rm -f "/etc/cups/cups-pdf-$PDF_INSTANCE.conf"; e2e_finish' EXIT

# The print server keeps everything in a folder of this run and listens on its own socket,
# so the machine's printers are neither used nor changed. Its filters run as the lp user.
CUPS_DIR=$E2E_DIR/cups
mkdir -p "$CUPS_DIR"/{spool,cache,state,log}
chmod 755 "$E2E_DIR" "$CUPS_DIR" "$CUPS_DIR"/*
cat >"$CUPS_DIR/cups-files.conf" <<CONF
ServerRoot $CUPS_DIR
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/spool
AccessLog $CUPS_DIR/log/access_log
ErrorLog $E2E_ARTIFACTS/cups_error_log
PageLog $CUPS_DIR/log/page_log
SystemGroup root
CONF
cat >"$CUPS_DIR/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
LogLevel ${CUPS_LOG_LEVEL:-warn}
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" >"$E2E_ARTIFACTS/cupsd.log" 2>&1 &
E2E_SERVER_PIDS+=($!)
export CUPS_SERVER=$CUPS_DIR/cups.sock
for i in $(seq 1 50); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || e2e_fail "the print server did not start"
# The driver takes PostScript. Made by cairo, the PostScript keeps the names of the glyphs, so
# the text of the PDF that comes out can be read back; the default converter draws them only.
lpadmin -p TarnwickPDF -v "cups-pdf:/$PDF_INSTANCE" -P "$PPD" -E -o pdftops-renderer-default=pdftocairo 2>/dev/null ||
    e2e_fail "cannot add the cups-pdf queue"
lpadmin -d TarnwickPDF || e2e_fail "cannot make the queue the default"

# A queue on cups-pdf:/NAME is driven by /etc/cups/cups-pdf-NAME.conf: this run's own instance
# writes into this run's folder, so files that another run's print server makes at the same
# time never mix with these.
out=$E2E_DIR/pdf
PDF_CONF=/etc/cups/cups-pdf-$PDF_INSTANCE.conf
{ grep -v '^[[:space:]]*Out[[:space:]]' /etc/cups/cups-pdf.conf; echo "Out $out"; } >"$PDF_CONF" ||
    e2e_fail "cannot write $PDF_CONF"
mkdir -p "$out"
# cups-pdf names a file by the job's title and number; earlier files may carry the same
# names, so the new ones are told by their time: newer than a marker, once the folder's clock
# has gone past the marker's time.
marker=$E2E_DIR/before-printing
clock_past_marker() { touch "$E2E_DIR/now" && [ "$E2E_DIR/now" -nt "$marker" ]; }
touch "$marker"
e2e_wait_until 5 "the clock past the marker" clock_past_marker

open_form
choose_all_both_copies 2
e2e_key "$FORM" Return
e2e_wait_exit "$E2E_PID" 20
[ -s "$TARNWICK_DIALOG_LOG" ] && e2e_fail "printing showed a box: $(e2e_dialog_log)"

# Both jobs reached the queue, and the queue finished them.
for i in $(seq 1 100); do
    jobs=$(lpstat -W completed -o TarnwickPDF)
    [ "$(grep -c '^TarnwickPDF-' <<<"$jobs")" -ge 2 ] && break
    sleep 0.2
done
e2e_log "jobs: $jobs"
[ "$(grep -c '^TarnwickPDF-' <<<"$jobs")" -eq 2 ] || e2e_fail "expected two finished jobs, got: [$jobs]"

new=()
for i in $(seq 1 100); do
    mapfile -t new < <(find "$out" -maxdepth 1 -name '*.pdf' -newer "$marker" -printf '%f\n')
    [ "${#new[@]}" -ge 2 ] && break
    sleep 0.2
done
[ "${#new[@]}" -eq 2 ] || e2e_fail "expected two PDF files in $out, got: ${new[*]}"
# In the order the jobs were made: the job number ends each name.
mapfile -t new < <(printf '%s\n' "${new[@]}" | sort -t_ -k3 -V)
for i in 0 1; do
    cp "$out/${new[$i]}" "$E2E_ARTIFACTS/copy$((i + 1)).pdf"
    rm -f "$out/${new[$i]}"
done
expect_printout "$(pdftotext -layout "$E2E_ARTIFACTS/copy1.pdf" -)" 1
expect_printout "$(pdftotext -layout "$E2E_ARTIFACTS/copy2.pdf" -)" 8
pdftoppm -r 80 -png -f 1 -l 1 "$E2E_ARTIFACTS/copy1.pdf" "$E2E_ARTIFACTS/page" ||
    e2e_fail "cannot render the page"

# Paper Saver: each page is a job of its own and out of the printer before the user is asked
# to turn it over. Cancel at the second prompt ends the run; the third page is never sent.
job_count() { lpstat -W all -o TarnwickPDF | grep -c '^TarnwickPDF-'; }
wait_jobs() {
    local n
    for n in $(seq 1 100); do
        [ "$(job_count)" -ge "$1" ] && return 0
        sleep 0.1
    done
    e2e_fail "expected $1 jobs by now, got $(job_count)"
}
touch "$marker"
e2e_wait_until 5 "the clock past the marker" clock_past_marker
print_long_with_paper_saver
e2e_wait_log_count '^BOX' 1
wait_jobs 3
e2e_answer_box 1 Return turn-page
e2e_wait_log_count '^BOX' 2
wait_jobs 4
e2e_answer_box 2 Escape
e2e_wait_exit "$E2E_PID" 10
[ "$(grep -c "^BOX${TAB}Tarnwick${TAB}17${TAB}When your page is done printing" "$TARNWICK_DIALOG_LOG")" -eq 2 ] ||
    e2e_fail "page prompts: $(e2e_dialog_log)"
# The program has ended, and it hands each job to the queue before it goes on: the count of
# jobs is final.
[ "$(job_count)" -eq 4 ] || e2e_fail "a page after Cancel was sent: $(lpstat -W all -o)"
for i in $(seq 1 100); do
    mapfile -t pages < <(find "$out" -maxdepth 1 -name '*.pdf' -newer "$marker" -printf '%f\n' | sort -t_ -k3 -V)
    [ "${#pages[@]}" -ge 2 ] && break
    sleep 0.2
done
[ "${#pages[@]}" -eq 2 ] || e2e_fail "expected two one-page PDF files, got: ${pages[*]}"
for i in 0 1; do
    mv "$out/${pages[$i]}" "$E2E_ARTIFACTS/paper-saver-page$((i + 1)).pdf"
    [ "$(pdfinfo "$E2E_ARTIFACTS/paper-saver-page$((i + 1)).pdf" | awk '/^Pages:/ { print $2 }')" = 1 ] ||
        e2e_fail "job $((i + 1)) holds more than one page"
done
first_page=$(pdftotext -layout "$E2E_ARTIFACTS/paper-saver-page1.pdf" -)
second_page=$(pdftotext -layout "$E2E_ARTIFACTS/paper-saver-page2.pdf" -)
grep -q '^1\.) Reminder number 1$' <<<"$first_page" || e2e_fail "page 1: $first_page"
# Numbers of the messages that begin on each page: page 2 goes on where page 1 stopped.
last_first=$(grep -o '^[0-9]*\.)' <<<"$first_page" | tail -1 | tr -d '.)')
first_second=$(grep -o '^[0-9]*\.)' <<<"$second_page" | head -1 | tr -d '.)')
[ "$first_second" -eq $((last_first + 1)) ] ||
    e2e_fail "page 2 does not go on from $last_first: $second_page"

# A queue that is stopped (it would hold the job and print nothing) or refuses jobs is named
# in a box with its reason, and nothing is sent.
expect_refusal() {  # expect_refusal REASON SHOT
    : >"$TARNWICK_DIALOG_LOG"
    open_form
    choose_all_both_copies 1
    e2e_key "$FORM" Return
    e2e_answer_box 1 Return "$2"
    e2e_wait_exit "$E2E_PID" 10
    box=$(grep '^BOX' "$TARNWICK_DIALOG_LOG")
    [[ $box == "BOX	Tarnwick	16	"*'"TarnwickPDF"'*"$1"* ]] || e2e_fail "refusal box was [$box]"
    [ "$(job_count)" -eq 4 ] || e2e_fail "a refused job was sent: $(lpstat -W all -o)"
}
cupsdisable -r "paper jam" TarnwickPDF || e2e_fail "cannot stop the queue"
expect_refusal "paper jam" stopped-box
cupsenable TarnwickPDF && cupsreject -r "out of toner" TarnwickPDF ||
    e2e_fail "cannot make the queue refuse jobs"
expect_refusal "out of toner" refused-box

# The print server ends while the user turns the first page over: the second page cannot be
# handed to it, so it is kept as a PDF file in the home directory, and the box says why and
# where. Nothing already there is overwritten.
cupsaccept TarnwickPDF || e2e_fail "cannot make the queue take jobs again"
kept="$E2E_HOME/Tarnwick messages 2026-12-21 10-00 not printed"
echo "an earlier file" >"$kept.pdf"
print_long_with_paper_saver
e2e_wait_log_count '^BOX' 1
wait_jobs 5
for p in "${E2E_SERVER_PIDS[@]}"; do
    [ "$(cat /proc/"$p"/comm 2>/dev/null)" = cupsd ] && kill "$p"
done
for i in $(seq 1 50); do
    [ "$(lpstat -r 2>&1)" = "scheduler is not running" ] && break
    sleep 0.1
done
[ "$(lpstat -r 2>&1)" = "scheduler is not running" ] || e2e_fail "the print server did not stop"
e2e_answer_box 1 Return
e2e_wait_log_count '^BOX' 2
box=$(grep '^BOX' "$TARNWICK_DIALOG_LOG" | sed -n 2p)
expected="BOX	Tarnwick	16	The print server is not running, so the printer \"TarnwickPDF\" cannot take the job.\\nThe pages that were ready are saved as a PDF file:\\n$kept (2).pdf"
[ "$box" = "$expected" ] || e2e_fail "lost-server box was [$box]"
e2e_answer_box 2 Return lost-server-box
e2e_wait_exit "$E2E_PID" 10
[ "$(cat "$kept.pdf")" = "an earlier file" ] || e2e_fail "the earlier file was overwritten"
second_page=$(pdftotext -layout "$kept (2).pdf" -) || e2e_fail "the kept pages cannot be read"
first_kept=$(grep -o '^[0-9]*\.)' <<<"$second_page" | head -1 | tr -d '.)')
[ "$first_kept" = "$first_second" ] || e2e_fail "the kept page does not hold page 2: $second_page"
[ "$(pdfinfo "$kept (2).pdf" | awk '/^Pages:/ { print $2 }')" = 1 ] ||
    e2e_fail "the kept file holds more than the one page that was ready"
e2e_log "ok"
