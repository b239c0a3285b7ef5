import { afterEach, describe, expect, it, vi } from "vitest";
import {
  LIST_DASHES,
  describeDue,
  dueInstant,
  extractTasks,
  localDateString,
  parseTaskPhrase,
} from "./phrase";
import { at, expectBothPaths, task, type Row } from "./testing/task-rows";

/** Wednesday 9 July 2025, 10:00. */
const NOW = at(2025, 7, 9, 10);

describe("parseTaskPhrase", () => {
  const cases: [string, ...Row][] = [
    ["明日15時に歯医者", "歯医者", "2025-07-10", "15:00", false],
    ["明日の午後3時半に歯医者", "歯医者", "2025-07-10", "15:30", false],
    ["金曜 打ち合わせ", "打ち合わせ", "2025-07-11", undefined, true],
    ["水曜 会議", "会議", "2025-07-16", undefined, true],
    ["来週水曜 会議", "会議", "2025-07-16", undefined, true],
    ["来週金曜までに報告書", "報告書", "2025-07-18", undefined, true],
    ["来週日曜 旅行", "旅行", "2025-07-20", undefined, true],
    ["来週の月曜 資料", "資料", "2025-07-14", undefined, true],
    ["7/15 提出", "提出", "2025-07-15", undefined, true],
    ["7/1 提出", "提出", "2026-07-01", undefined, true],
    ["7月15日 提出", "提出", "2025-07-15", undefined, true],
    ["2/30 提出", "提出", "2026-03-02", undefined, true],
    ["13/1 提出", "13/1 提出"],
    ["7-15 提出", "7-15 提出"],
    ["2025/7/15 提出", "提出", "2025-07-15", undefined, true],
    ["明日 7/20 提出", "7/20 提出", "2025-07-10", undefined, true],
    ["7/9 今日", "7/9", "2025-07-09", undefined, true],
    ["夜9時 電話", "電話", "2025-07-09", "21:00", false],
    ["午前12時 起きる", "起きる", "2025-07-09", "00:00", false],
    ["夜12時 電話", "電話", "2025-07-09", "12:00", false],
    ["午後13時 電話", "午後13時 電話"],
    ["25時 電話", "25時 電話"],
    ["3時75分 電話", "3時75分 電話"],
    ["10時半 会議", "会議", "2025-07-09", "10:30", false],
    ["15：30 会議", "会議", "2025-07-09", "15:30", false],
    ["夕方 買い物", "買い物", "2025-07-09", "17:00", false],
    ["明日夜に電話", "電話", "2025-07-10", "20:00", false],
    ["明日の夜に電話", "電話", "2025-07-10", "20:00", false],
    ["朝ごはん", "朝ごはん"],
    ["明日 朝", "", "2025-07-10", "09:00", false],
    ["あさって", "", "2025-07-11", undefined, true],
    ["歯医者 明日15時まで", "歯医者", "2025-07-10", "15:00", false],

    // Rule order, not position, picks the date.
    ["明日じゃなくて今日", "明日じゃなくて", "2025-07-09", undefined, true],
    ["明後日 掃除", "掃除", "2025-07-11", undefined, true],
    ["来週木曜日 面談", "面談", "2025-07-17", undefined, true],
    ["来週土 面談", "面談", "2025-07-19", undefined, true],
    ["9/31 締切", "締切", "2025-10-01", undefined, true],
    // Minutes, colons and the first-fit rule.
    ["9時05分 点呼", "点呼", "2025-07-09", "09:05", false],
    ["8:05 朝礼", "朝礼", "2025-07-09", "08:05", false],
    ["9:5 朝礼", "9:5 朝礼"],
    ["24:00 締切", "24:00 締切"],
    ["25時 3時 電話", "25時 3時 電話"],
    ["123時 電話", "1 電話", "2025-07-09", "23:00", false],
    ["午後 3時 電話", "電話", "2025-07-09", "15:00", false],
    ["会議　午後　3時半", "会議", "2025-07-09", "15:30", false],
    // Period words: the hour must be 1 to 12, and only 午前 turns 12 into 0.
    ["午前0時 起床", "午前0時 起床"],
    ["午後0時 昼食", "午後0時 昼食"],
    ["夜13時 電話", "夜13時 電話"],
    ["朝0時 散歩", "朝0時 散歩"],
    ["朝12時 散歩", "散歩", "2025-07-09", "12:00", false],
    ["朝8時 散歩", "散歩", "2025-07-09", "08:00", false],
    ["午後12時 昼食", "昼食", "2025-07-09", "12:00", false],
    ["午前11時半 会議", "会議", "2025-07-09", "11:30", false],
    // An invalid numeric time leaves room for a vague word.
    ["朝 0時 散歩", "0時 散歩", "2025-07-09", "09:00", false],
    // Vague words count only as words of their own.
    ["午前中に 銀行", "銀行", "2025-07-09", "09:00", false],
    ["会議 お昼まで", "会議", "2025-07-09", "12:00", false],
    ["正午 ランチ", "ランチ", "2025-07-09", "12:00", false],
    ["昼 ランチ", "ランチ", "2025-07-09", "12:00", false],
    ["明日 夜", "", "2025-07-10", "20:00", false],
    ["真夜中に電話", "真夜中に電話"],
    ["昼休み 散歩", "昼休み 散歩"],
    ["夕方便 発送", "夕方便 発送"],
    ["夜食 買う", "夜食 買う"],
    // Particles: at most one at each end, longest first.
    ["までに報告までに", "報告"],
    ["にに報告にに", "に報告に"],
    ["の報告の", "報告の"],
    ["まで 報告 まで", "報告"],
    // White space: runs collapse, a single wide space stays, the whole set trims.
    ["会議\t \u3000資料", "会議 資料"],
    ["会議\u3000資料", "会議\u3000資料"],
    ["\ufeff\u2028 会議 \u205f\u00a0", "会議"],
    ["\u0085会議", "\u0085会議"],
    // Full-width digits read as numbers; surrogate pairs survive the cuts.
    ["７/１５ １５時 提出", "提出", "2025-07-15", "15:00", false],
    ["😀明日15時 歯医者😀", "😀 歯医者😀", "2025-07-10", "15:00", false],
    ["", ""],
  ];

  it.each(cases)("%j", (input, ...row) => {
    expect(parseTaskPhrase(input, NOW)).toStrictEqual(task(row));
  });

  // Wednesday 9 July 2025 and Sunday 13 July 2025, each W: [W曜, 来週W].
  // Weeks run Monday to Sunday, so 来週月 on a Sunday is the next day.
  const weekdays: [Date, string, string, string][] = [
    [NOW, "日", "2025-07-13", "2025-07-20"],
    [NOW, "月", "2025-07-14", "2025-07-14"],
    [NOW, "火", "2025-07-15", "2025-07-15"],
    [NOW, "水", "2025-07-16", "2025-07-16"],
    [NOW, "木", "2025-07-10", "2025-07-17"],
    [NOW, "金", "2025-07-11", "2025-07-18"],
    [NOW, "土", "2025-07-12", "2025-07-19"],
    [at(2025, 7, 13, 23, 59), "日", "2025-07-20", "2025-07-20"],
    [at(2025, 7, 13, 23, 59), "月", "2025-07-14", "2025-07-14"],
    [at(2025, 7, 13, 23, 59), "土", "2025-07-19", "2025-07-19"],
    // Across a month and a year end.
    [at(2025, 12, 31), "木", "2026-01-01", "2026-01-08"],
    [at(2025, 12, 31), "水", "2026-01-07", "2026-01-07"],
  ];
  it.each(weekdays)("weekday %s %s", (now, w, plain, nextWeek) => {
    expect(parseTaskPhrase(`${w}曜`, now).due).toBe(plain);
    expect(parseTaskPhrase(`${w}曜日`, now).due).toBe(plain);
    expect(parseTaskPhrase(`来週${w}曜日`, now).due).toBe(nextWeek);
  });

  const rollover: [Date, string, string | undefined][] = [
    [at(2025, 7, 31, 23), "明日", "2025-08-01"],
    [at(2025, 12, 31), "明日", "2026-01-01"],
    [at(2025, 12, 30), "あさって", "2026-01-01"],
    [at(2024, 2, 28), "明日", "2024-02-29"],
    [at(2025, 12, 31), "12/31", "2025-12-31"],
    [at(2025, 12, 31), "1/1", "2026-01-01"],
    [at(2025, 12, 31), "12/32", undefined],
    [at(2024, 1, 10), "2/30", "2024-03-01"],
    [at(2027, 3, 5), "2/29", "2028-02-29"],
    [at(2025, 7, 9), "7月8日", "2026-07-08"],
    [at(2025, 7, 9), "09/09", "2025-09-09"],
    [at(2025, 7, 9), "0/5", undefined],
    [at(2025, 7, 9), "5/0", undefined],
  ];
  it.each(rollover)("%s: %s is %s", (now, input, due) => {
    expect(parseTaskPhrase(input, now).due).toBe(due);
  });

  it("gives today's date to a time without a date, even just before midnight", () => {
    expect(parseTaskPhrase("23:59 寝る", at(2025, 7, 9, 23, 59))).toStrictEqual(
      task(["寝る", "2025-07-09", "23:59", false]),
    );
  });

  // Patterns that rescan white-space or digit runs from every position would
  // not finish on this.
  it("reads long white space and digit runs", () => {
    const long = `明日 ${" ".repeat(200_000)}${"1".repeat(200_000)} 会議`;
    expect(parseTaskPhrase(long, NOW).due).toBe("2025-07-10");
    expect(extractTasks(long, NOW)).toHaveLength(1);
  });
});

// A date or time word inside a longer word must not fit there: the longer
// word is read whole, or not at all. Every row holds for a phrase, for a memo
// list line and for a memo sentence alike.
describe("longer words holding date and time words", () => {
  /** [input, parse result, memo result when it differs from the parse's]. */
  const cases: [string, Row, Row?][] = [
    // Three days ahead, at the start, in the middle and at the end.
    ["しあさって 提出", ["提出", "2025-07-12", undefined, true]],
    ["レポート しあさって 提出", ["レポート 提出", "2025-07-12", undefined, true]],
    ["提出 しあさって", ["提出", "2025-07-12", undefined, true]],
    ["しあさってまでに提出", ["提出", "2025-07-12", undefined, true]],
    ["しあさって", ["", "2025-07-12", undefined, true]],
    ["明明後日 提出", ["提出", "2025-07-12", undefined, true]],
    ["明々後日 提出", ["提出", "2025-07-12", undefined, true]],
    ["しあさって15時 提出", ["提出", "2025-07-12", "15:00", false]],
    ["あさって 提出", ["提出", "2025-07-11", undefined, true]],
    ["明日 しあさって", ["しあさって", "2025-07-10", undefined, true]],
    // The week after next: one week beyond 来週W, whatever form the weekday takes.
    ["再来週の月曜 面談", ["面談", "2025-07-21", undefined, true]],
    ["再来週月曜日 面談", ["面談", "2025-07-21", undefined, true]],
    ["再来週金曜日までに報告書", ["報告書", "2025-07-25", undefined, true]],
    ["再来週水 会議", ["会議", "2025-07-23", undefined, true]],
    ["会議 再来週の水曜", ["会議", "2025-07-23", undefined, true]],
    ["再来週 面談", ["再来週 面談"]],
    // After の a weekday needs its 曜: 再来週の日程 names no Sunday.
    ["再来週の日程 調整", ["再来週の日程 調整"]],
    ["来週の月曜 再来週", ["再来週", "2025-07-14", undefined, true]],
    // Hours of a span are no clock time; a real clock time after them still counts.
    ["1時間後 電話", ["電話", "2025-07-09", "11:00", false]],
    ["10時間 勉強", ["10時間 勉強"]],
    ["24時間 営業", ["24時間 営業"]],
    ["1時間半 会議", ["1時間半 会議"]],
    ["明日 2時間 勉強", ["2時間 勉強", "2025-07-10", undefined, true]],
    ["明日 1時間後 15時 電話", ["1時間後 電話", "2025-07-10", "15:00", false]],
    ["1時間後 15時 電話", ["15時 電話", "2025-07-09", "11:00", false], ["電話", "2025-07-09", "15:00", false]],
    // A four-digit year with 年 is honoured, before and after today's year too.
    ["2026年8月1日 旅行", ["旅行", "2026-08-01", undefined, true]],
    ["2024年8月1日 旅行", ["旅行", "2024-08-01", undefined, true]],
    ["2025年7月1日 締切", ["締切", "2025-07-01", undefined, true]],
    ["締切 2027年1月5日", ["締切", "2027-01-05", undefined, true]],
    ["2026年8月1日15時 旅行", ["旅行", "2026-08-01", "15:00", false]],
    ["2024年2月29日 記念日", ["記念日", "2024-02-29", undefined, true]],
    ["2025年2月29日 記念日", ["2025年2月29日 記念日"]],
    ["2026年4月31日 記念日", ["2026年4月31日 記念日"]],
    ["2026年13月1日 旅行", ["2026年13月1日 旅行"]],
    ["2026/8/1 旅行", ["旅行", "2026-08-01", undefined, true]],
    // 中 belongs to the day word, but not to a word that starts with it.
    ["今日中 返信", ["返信", "2025-07-09", undefined, true]],
    ["明日中 返信", ["返信", "2025-07-10", undefined, true]],
    ["今日中に返信", ["返信", "2025-07-09", undefined, true]],
    ["明日中までに 見積もり", ["見積もり", "2025-07-10", undefined, true]],
    ["返信 今日中", ["返信", "2025-07-09", undefined, true]],
    ["明後日中に 発送", ["発送", "2025-07-11", undefined, true]],
    ["明日中止の会議", ["中止の会議", "2025-07-10", undefined, true]],
    ["今日中華を食べる", ["中華を食べる", "2025-07-09", undefined, true]],
  ];

  it.each(cases)("%j", (input, row, memoRow) => {
    expectBothPaths(input, NOW, row, memoRow);
  });

  // Days from today to 再来週W: one row per weekday of today (Sunday 13 to
  // Saturday 19 July 2025), one column per W from 日 to 土. Weeks run Monday
  // to Sunday, so on a Sunday the week after next starts eight days on.
  const weekAfterNext = [
    [14, 8, 9, 10, 11, 12, 13],
    [20, 14, 15, 16, 17, 18, 19],
    [19, 13, 14, 15, 16, 17, 18],
    [18, 12, 13, 14, 15, 16, 17],
    [17, 11, 12, 13, 14, 15, 16],
    [16, 10, 11, 12, 13, 14, 15],
    [15, 9, 10, 11, 12, 13, 14],
  ];
  // The bare weekday only right behind 再来週; after の or white space it needs its 曜.
  const forms = [
    (w: string) => `再来週${w}`,
    (w: string) => `再来週${w}曜`,
    (w: string) => `再来週${w}曜日`,
    (w: string) => `再来週の${w}曜`,
    (w: string) => `再来週の${w}曜日`,
    (w: string) => `再来週 ${w}曜`,
    (w: string) => `再来週\u3000${w}曜日`,
  ];
  it.each(weekAfterNext.map((days, i) => [`${"日月火水木金土"[i]}曜`, 13 + i, days] as const))(
    "再来週 on a %s",
    (_, today, days) => {
      const now = at(2025, 7, today, 10);
      [..."日月火水木金土"].forEach((w, j) => {
        const expected = task(["面談", localDateString(at(2025, 7, today + days[j])), undefined, true]);
        for (const form of forms) {
          const phrase = `${form(w)} 面談`;
          expect(parseTaskPhrase(phrase, now), phrase).toStrictEqual(expected);
          expect(extractTasks(`- ${phrase}`, now), phrase).toStrictEqual([expected]);
        }
      });
    },
  );
});

describe("due labels", () => {
  const cases: [string, Date, string | undefined, boolean | undefined, string, boolean][] = [
    ["2025-07-10", NOW, undefined, true, "7/10(木)", false],
    ["2025-07-10", NOW, "15:30", false, "7/10(木) 15:30", false],
    ["2025-07-08", NOW, undefined, true, "7/8(火)", true],
    ["2025-07-09", at(2025, 7, 9, 0), undefined, true, "7/9(水)", false],
    ["2025-07-09", at(2025, 7, 9, 23, 59), undefined, true, "7/9(水)", false],
    ["2025-07-09", NOW, "09:30", false, "7/9(水) 09:30", true],
    ["2025-07-09", NOW, "10:30", false, "7/9(水) 10:30", false],
    // The time counts only for a due that is not all-day.
    ["2025-07-09", NOW, "09:30", true, "7/9(水)", false],
    ["2025-07-09", NOW, undefined, false, "7/9(水)", false],
    ["2025-07-09", NOW, "09:30", undefined, "7/9(水)", false],
    ["2025-12-13", NOW, undefined, true, "12/13(土)", false],
    ["2025-07-13", NOW, undefined, true, "7/13(日)", false],
  ];
  it.each(cases)("describeDue(%s, %s, %s, %s)", (due, now, dueTime, allDay, label, overdue) => {
    expect(describeDue(due, now, dueTime, allDay)).toStrictEqual({ label, overdue });
  });

  const instants: [string, string | undefined, boolean | undefined, Date][] = [
    ["2025-07-10", "15:30", false, at(2025, 7, 10, 15, 30)],
    ["2025-07-10", "15:30", undefined, at(2025, 7, 10, 9)],
    ["2025-07-10", undefined, false, at(2025, 7, 10, 9)],
    ["2025-07-10", "xx:yy", false, at(2025, 7, 10, 0)],
    ["2025-07-10", "15", false, at(2025, 7, 10, 15)],
    ["2025-01-31", "23:59", false, at(2025, 1, 31, 23, 59)],
  ];
  it.each(instants)("dueInstant(%s, %s, %s)", (due, dueTime, allDay, expected) => {
    expect(dueInstant(due, dueTime, allDay)).toEqual(expected);
  });

  it("writes local dates with padded fields", () => {
    expect(localDateString(at(2025, 7, 9))).toBe("2025-07-09");
    expect(localDateString(at(2025, 12, 31, 23, 59))).toBe("2025-12-31");
    expect(localDateString(at(2026, 1, 1, 0, 0))).toBe("2026-01-01");
  });
});

describe("extractTasks", () => {
  const cases: [string, string, Row[]][] = [
    [
      "list lines only, checkbox and empty dash",
      "買い物リスト\n- 明日 牛乳を買う\n- [ ] 金曜 15時 歯医者\n- ",
      [
        ["牛乳を買う", "2025-07-10", undefined, true],
        ["歯医者", "2025-07-11", "15:00", false],
      ],
    ],
    [
      "sentences with a request ending",
      "明日までに資料を送って、あと部長に電話してください。",
      [
        ["資料を送って", "2025-07-10", undefined, true],
        ["部長に電話", undefined, undefined, true],
      ],
    ],
    ["period word before the hour", "明日午後3時に歯医者", [["歯医者", "2025-07-10", "15:00", false]]],
    ["clock time without a date is dropped", "15時に会議", [["会議", undefined, undefined, true]]],
    ["a time only the parse finds keeps its date", "15：30 会議", [["会議", "2025-07-09", undefined, true]]],
    ["key words inside words are text", "朝食を作る", [["朝食を作る", undefined, undefined, true]]],
    ["label and ending", "タスク：請求書を確認しておく", [["請求書を確認", undefined, undefined, true]]],
    [
      "duplicates",
      "- 牛乳\n- 牛乳\n- 明日 牛乳",
      [
        ["牛乳", undefined, undefined, true],
        ["牛乳", "2025-07-10", undefined, true],
      ],
    ],
    ["a ticked box stays", "- [x] 済み", [["[x] 済み", undefined, undefined, true]]],
    ["an indented dash is no list line", "  - インデント", [["- インデント", undefined, undefined, true]]],

    [
      "every dash, CR LF, markers and labels",
      "- a\r\n－ 明日 b\r\nー\tc\n– [] d\n— [　] e\n- # f\n- ・ g\n- □ h\n- TODO: i\n- Todo：j\n- やること: k",
      ["a", ["b", "2025-07-10"], "c", "d", "e", "f", "g", "h", "i", "j", "k"].map(
        (r): Row => (typeof r === "string" ? [r, undefined, undefined, true] : [r[0], r[1], undefined, true]),
      ),
    ],
    [
      "list lines win over sentences; empty ones give nothing",
      "今日は雨。\n- 明日\n- [ ]\n- 傘を買う",
      [["傘を買う", undefined, undefined, true]],
    ],
    [
      "a wide checkbox and a dash with only white space are no candidates",
      "- [  ] a\n-\u3000\t\n本文。明日 b",
      [["[ ] a", undefined, undefined, true]],
    ],
    [
      "no list candidate left: the sentences are read",
      "- [ ]\n明日 牛乳",
      [["牛乳", "2025-07-10", undefined, true]],
    ],
    [
      "every sentence separator; 、 alone does not split",
      "a。b；c;d掃除して、e、あとfあとgそれとhそれからiついでにj、k",
      ["a", "b", "c", "d掃除", "e", "f", "g", "h", "i", "j、k"].map((t): Row => [t, undefined, undefined, true]),
    ],
    ["あとで does not split", "あとで電話する", [["あとで電話する", undefined, undefined, true]]],
    [
      "、あとで does not split either",
      "資料を送って、あとで電話。あと掃除",
      [
        ["資料を送って、あとで電話", undefined, undefined, true],
        ["掃除", undefined, undefined, true],
      ],
    ],
    [
      "sentence markers and endings",
      "## 見出し\n* 洗濯しとく\n• 買い物すること\n電話して \n掃除お願いします",
      [
        ["見出し", undefined, undefined, true],
        ["洗濯", undefined, undefined, true],
        ["買い物", undefined, undefined, true],
        ["電話して", undefined, undefined, true],
        ["掃除", undefined, undefined, true],
      ],
    ],
    // Clock times: 午前 leaves the hour alone, and the period word must touch the hour.
    ["午前 keeps 12", "- 明日 午前12時 会議", [["会議", "2025-07-10", "12:00", false]]],
    ["夜 adds 12", "- 明日 夜9時半 電話", [["電話", "2025-07-10", "21:30", false]]],
    ["period word apart from the hour", "- 明日 夜 9時 電話", [["電話", "2025-07-10", "09:00", false]]],
    ["colon minutes", "- 明日 7:05 出発", [["出発", "2025-07-10", "07:05", false]]],
    ["minutes after 時", "- 明日 7時5分 出発", [["出発", "2025-07-10", "07:05", false]]],
    // An invalid first clock time falls back to the key words, in table order.
    ["invalid clock, then key word", "- 明日 25時 夕方 買い物", [["25時 買い物", "2025-07-10", "17:00", false]]],
    ["first key word entry wins", "- 明日 夜朝 散歩", [["散歩", "2025-07-10", "09:00", false]]],
    ["お昼 goes out whole", "- 明日お昼に会議", [["会議", "2025-07-10", "12:00", false]]],
    ["正午", "- 明日 正午 会議", [["会議", "2025-07-10", "12:00", false]]],
    ["午前中", "- 明日 午前中 銀行", [["銀行", "2025-07-10", "09:00", false]]],
    ["夜 inside a word is text", "- 明日 真夜中 電話", [["真夜中 電話", "2025-07-10", undefined, true]]],
    ["昼 inside a word is text", "- 明日 昼休みに散歩", [["昼休みに散歩", "2025-07-10", undefined, true]]],
    ["a key word before まで", "- 明日 朝まで 提出", [["提出", "2025-07-10", "09:00", false]]],
    ["a key word before から", "- 明日 夕方から 買い物", [["から 買い物", "2025-07-10", "17:00", false]]],
    ["empty text", "", []],
  ];

  it.each(cases)("%s", (_, memo, rows) => {
    expect(extractTasks(memo, NOW)).toStrictEqual(rows.map(task));
  });
});

describe("defaults", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("reads the current time when no reference time is given", () => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
    expect(parseTaskPhrase("明日")).toStrictEqual(task(["", "2025-07-10", undefined, true]));
    expect(extractTasks("- 明日 a")).toStrictEqual([task(["a", "2025-07-10", undefined, true])]);
    expect(describeDue("2025-07-08")).toStrictEqual({ label: "7/8(火)", overdue: true });
    expect(describeDue("2025-07-09", undefined, "09:59", false).overdue).toBe(true);
    expect(dueInstant("2025-07-09")).toEqual(at(2025, 7, 9, 9));
  });

  it("names the five list dashes", () => {
    expect([...LIST_DASHES]).toStrictEqual(["-", "\uff0d", "\u30fc", "\u2013", "\u2014"]);
  });
});
