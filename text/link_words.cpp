// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/link_words.h"

#include "text/number_text.h"
#include "text/number_words.h"
#include "text/plural.h"
#include "text/quoting.h"

namespace zarvel {
namespace {

// Puts what is worth telling about a link into Russian sentences: a problem met while reading it,
// pinned runs the page keeps without drawing, and a link made in the other program. A problem
// passes through DescribeLinkProblem to Reason, which picks the sentence by the problem's kind and
// fills in the quoted key, the value or the limit that was broken. Except for a link that is too
// long, where the text says nothing was read, the sentences about problems open with NotAllRead,
// so the user knows the link was read in part. No state is kept: each text is built anew from the
// arguments and constants.
constexpr std::string_view NotAllRead = "Ссылка прочитана не вся: ";

// Pinned runs: "1 закреплённый расчёт", "2 закреплённых расчёта", "5 закреплённых расчётов".
constexpr PluralForms PinnedRunForms{"закреплённый расчёт", "закреплённых расчёта", "закреплённых расчётов"};
// After «можно закрепить»: "1 расчёт", "2 расчёта", "5 расчётов".
constexpr PluralForms RunForms{"расчёт", "расчёта", "расчётов"};

// «key» — «value»: what the message is about.
std::string KeyAndValue(const LinkProblem& problem) { return Quoted(problem.key) + " — " + Quoted(problem.value); }

// "count или speed", "ejections, logmass или difference".
std::string Choices(std::string_view key) {
    const auto words = LinkWordsOf(key);
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The test for the first word must come first: with a single word, i = 0 is also the last
        // index, and the text would otherwise start with " или ". With three words, i = 1 gives ",
        // " and i = 2 gives " или ".
        out += i == 0 ? "" : i + 1 == words.size() ? " или " : ", ";
        out += words[i];
    }
    return out;
}

std::string Reason(const LinkProblem& problem) {
    switch (problem.kind) {
    case LinkProblemKind::TooLong:
        return "Ссылка не прочитана: в ней больше " + GroupedCount(static_cast<std::int64_t>(MostLinkBytes)) +
               " знаков, а ссылка на расчёт куда короче. Всё осталось как было.";
    case LinkProblemKind::UnknownKey:
        return std::string(NotAllRead) + "ключа " + Quoted(problem.key) + " Zarvel не знает.";
    case LinkProblemKind::Repeated:
        // True only as long as the link's reader keeps the first of the repeated values.
        return std::string(NotAllRead) + "ключ " + Quoted(problem.key) + " стоит в ней не один раз; прочитан первый.";
    case LinkProblemKind::BadNumber:
        return std::string(NotAllRead) + KeyAndValue(problem) + " не число.";
    case LinkProblemKind::PastRange:
        return std::string(NotAllRead) + KeyAndValue(problem) + ": K — целое число от " +
               std::to_string(Halvings.fewest) + " до " + std::to_string(Halvings.most) + ".";
    case LinkProblemKind::BadRange:
        return std::string(NotAllRead) + KeyAndValue(problem) +
               ": нужны два конечных числа через «;», первое меньше второго.";
    case LinkProblemKind::BadPin:
        return std::string(NotAllRead) + KeyAndValue(problem) + ": нужны четыре числа через «;»: M0, V0, m и u.";
    case LinkProblemKind::TooManyPins:
        return std::string(NotAllRead) + "ключ " + Quoted(problem.key) + " стоит больше " +
               std::to_string(MostLinkedPins) + " раз, а закрепить можно " +
               CountPhrase(static_cast<std::int64_t>(MostLinkedPins), RunForms) + "; прочитаны первые.";
    case LinkProblemKind::BadWord:
        return std::string(NotAllRead) + KeyAndValue(problem) + ": возможно " + Choices(problem.key) + ".";
    case LinkProblemKind::ValueTooLong:
        return std::string(NotAllRead) + "значение ключа " + Quoted(problem.key) + " длиннее " +
               std::to_string(MostLinkValueBytes) + " знаков.";
    case LinkProblemKind::BadCharacters:
        // An empty key means the bad characters are in the key itself, so nothing is echoed;
        // otherwise the key is quoted, but its value is not.
        return std::string(NotAllRead) +
               (problem.key.empty() ? std::string("в ключе") : "в значении ключа " + Quoted(problem.key)) +
               " есть знаки разметки, управляющие знаки или байты не UTF-8.";
    }
    return {};
}

}  // namespace

std::string DescribeLinkProblem(const LinkProblem& problem) { return Reason(problem); }

std::string PageCarriedPins(std::size_t count) {
    if (count == 0) return {};
    return "В ссылке " + CountPhrase(static_cast<std::int64_t>(count), PinnedRunForms) +
           ": страница их не рисует (это делает окно исследования программы), но оставляет в ссылке.";
}

std::string LinkFromOtherProgram(std::string_view linkProgram, float targetSpeed) {
    // A name other than the orbital program's is taken for the escape-speed one, so a third
    // program would need its own branch here.
    const float linkTarget = linkProgram == ProgramName(OrbitalSpeed) ? OrbitalSpeed : EscapeSpeed;
    return "Ссылка сделана в " + std::string(linkProgram) + " (до " + WithUnit(MessageNumber(linkTarget), SpeedUnit) +
           "), а открыта в " + std::string(ProgramName(targetSpeed)) + " (до " +
           WithUnit(MessageNumber(targetSpeed), SpeedUnit) + "): число выбросов будет другим.";
}

}  // namespace zarvel
