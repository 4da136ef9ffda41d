#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The words-layer check on a small work tree of its own: it must name each
# Russian text a page's script, template or style sheet holds, and only
# those (and a C++ literal's, as for the desktop): not what a comment, a test
# or the words layer says, not a division taken for a regular expression. Needs git and perl.
#
#   text/tests/check_words_layer_test.sh SOURCE_DIR
set -euo pipefail
check="${1:?usage: check_words_layer_test.sh SOURCE_DIR}/text/tests/check_words_layer.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/web/page" "$tree/web/tests" "$tree/text"

cat >"$tree/web/page/panel.js" <<'JS'
// «Перейти» in a comment is no text of the page
const a = 'ok', b = "строка";
/* a comment over
   «две строки» */
const c = x / 2 / 3; const d = `шаблон ${a}`;
const r = /[«'"]/g; const e = 'it\'s "fine"';
const f = "\
продолжение";
const g = 'кавычка \' внутри';
JS
cat >"$tree/web/page/index.html" <<'HTML'
<!-- Страница:
     its comment -->
<p>{{studyHeading}}</p>
<p>Текст</p>
<style>/* стиль */ p { }</style>
HTML
cat >"$tree/web/page/style.css" <<'CSS'
/* Формат */ p::after { content: "нет"; }
CSS
cat >"$tree/web/tests/panel.test.js" <<'JS'
assert.strictEqual(text, 'Перейти');
JS
cat >"$tree/text/words.h" <<'CPP'
inline constexpr const char* Go = "Перейти";
CPP
mkdir -p "$tree/cli"
cat >"$tree/cli/panel.cpp" <<'CPP'
// «Перейти» is the words layer's
const char* go = "go";
const char* stay = "Остаться";
CPP

git -C "$tree" init -q
git -C "$tree" add .
if out=$(bash "$check" "$tree" 2>&1); then
    echo "the check passed a tree with Russian texts in the page" >&2
    exit 1
fi
expected='cli/panel.cpp:3: a Russian text outside the words layer (text/)
web/page/index.html:4: a Russian text outside the words layer (text/)
web/page/panel.js:2: a Russian text outside the words layer (text/)
web/page/panel.js:5: a Russian text outside the words layer (text/)
web/page/panel.js:7: a Russian text outside the words layer (text/)
web/page/panel.js:9: a Russian text outside the words layer (text/)
web/page/style.css:1: a Russian text outside the words layer (text/)'
actual=$(sort <<<"$out")
if [[ $actual != "$expected" ]]; then
    printf 'the check said:\n%s\nrather than:\n%s\n' "$actual" "$expected" >&2
    exit 1
fi
