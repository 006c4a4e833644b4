#!/usr/bin/env bash
# A manual page as man shows it with MANWIDTH=80 (groff's line length 78n there): groff warns of
# nothing, no line is wider than 80 columns, and no line of running text has a gap of five blanks
# or more, as justifying a line next to a long unbreakable word leaves. DEVICE is groff's output
# device, utf8 (a UTF-8 terminal) unless given; ascii is the C locale's.
#   tests/program/man_page_layout.sh GROFF PAGE [DEVICE]
set -euo pipefail
groff=$1
page=$2
device=${3:-utf8}
rendered=$(mktemp)
warnings=$(mktemp)
trap 'rm -f "$rendered" "$warnings"' EXIT
"$groff" -man -ww -K utf8 -T "$device" -rLL=78n -P-c -P-b -P-u "$page" >"$rendered" 2>"$warnings"
status=0
if [ -s "$warnings" ]; then
    echo "$page: groff warns:" >&2
    cat "$warnings" >&2
    status=1
fi
# The heading and the footer are spread over the width on purpose; a tagged paragraph's text
# starts at column 14 whatever the length of its tag.
LC_ALL=C.UTF-8 perl -CSD -ne '
    BEGIN { $bad = 0 }
    chomp;
    push @lines, $_;
    END {
        my @text = grep { /\S/ } @lines;
        my ($heading, $footer) = ($text[0], $text[-1]);
        for my $line (@lines) {
            if (length($line) > 80) {
                print STDERR "wider than 80 columns (", length($line), "): $line\n";
                $bad = 1;
            }
            next if $line eq $heading || $line eq $footer;
            while ($line =~ /(?<=\S)( {5,})(?=\S)/g) {
                next if pos($line) == 14;
                print STDERR "a gap of ", length($1), " blanks: $line\n";
                $bad = 1;
            }
        }
        exit $bad;
    }' "$rendered" || status=1
[ "$status" -eq 0 ] || echo "$page: see above" >&2
exit "$status"
