// Repeating phrases and more everyday forms: kanji numerals, named months
// and years, day words in kana, 週明け, hours after a time word, named
// calendar days, and words that only hold a day or time word. Each is read
// the same as a task phrase and inside a memo, in time zones with and
// without daylight saving.
import { checkInZones, type Case, type DatedCase } from "./testing/task-rows";

const WEEKDAYS_RULE = "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";

/** [input, parse result, memo result when it differs]. "Now" is Wednesday 9 July 2025, 10:00. */
const CASES: Case[] = [
  // Repeats: the due is the first day of the rule that is not past; a time goes with every one.
  ["毎週木曜 燃えるゴミ", ["燃えるゴミ", "2025-07-10", undefined, true, "FREQ=WEEKLY;BYDAY=TH"]],
  ["毎週水曜 定例", ["定例", "2025-07-09", undefined, true, "FREQ=WEEKLY;BYDAY=WE"]],
  ["毎週水曜 15時 定例", ["定例", "2025-07-09", "15:00", false, "FREQ=WEEKLY;BYDAY=WE"]],
  ["毎週水曜 9時 定例", ["定例", "2025-07-16", "09:00", false, "FREQ=WEEKLY;BYDAY=WE"]],
  ["毎週 月曜 10時 定例", ["定例", "2025-07-14", "10:00", false, "FREQ=WEEKLY;BYDAY=MO"]],
  ["毎週月・木 ジム", ["ジム", "2025-07-10", undefined, true, "FREQ=WEEKLY;BYDAY=MO,TH"]],
  ["毎週木・月 ジム", ["ジム", "2025-07-10", undefined, true, "FREQ=WEEKLY;BYDAY=MO,TH"]],
  ["毎週火曜と金曜 ヨガ", ["ヨガ", "2025-07-11", undefined, true, "FREQ=WEEKLY;BYDAY=TU,FR"]],
  ["毎週月水金 ジム", ["ジム", "2025-07-09", undefined, true, "FREQ=WEEKLY;BYDAY=MO,WE,FR"]],
  ["毎週金曜日に 振り返り", ["振り返り", "2025-07-11", undefined, true, "FREQ=WEEKLY;BYDAY=FR"]],
  ["毎日曜 礼拝", ["礼拝", "2025-07-13", undefined, true, "FREQ=WEEKLY;BYDAY=SU"]],
  ["隔週金曜 定例", ["定例", "2025-07-11", undefined, true, "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR"]],
  ["毎日 日記", ["日記", "2025-07-09", undefined, true, "FREQ=DAILY"]],
  ["毎日21時 日記", ["日記", "2025-07-09", "21:00", false, "FREQ=DAILY"]],
  ["隔日 水やり", ["水やり", "2025-07-09", undefined, true, "FREQ=DAILY;INTERVAL=2"]],
  ["毎朝 ジョギング", ["ジョギング", "2025-07-10", "09:00", false, "FREQ=DAILY"]],
  ["毎朝7時 ジョギング", ["ジョギング", "2025-07-10", "07:00", false, "FREQ=DAILY"]],
  ["毎晩9時 ストレッチ", ["ストレッチ", "2025-07-09", "21:00", false, "FREQ=DAILY"]],
  ["毎晩 日記", ["日記", "2025-07-09", "20:00", false, "FREQ=DAILY"]],
  ["平日 朝会", ["朝会", "2025-07-09", undefined, true, WEEKDAYS_RULE]],
  ["毎平日 8時半 朝会", ["朝会", "2025-07-10", "08:30", false, WEEKDAYS_RULE]],
  ["平日の朝 ストレッチ", ["ストレッチ", "2025-07-10", "09:00", false, WEEKDAYS_RULE]],
  ["毎月25日 家賃", ["家賃", "2025-07-25", undefined, true, "FREQ=MONTHLY;BYMONTHDAY=25"]],
  ["毎月5日 支払い", ["支払い", "2025-08-05", undefined, true, "FREQ=MONTHLY;BYMONTHDAY=5"]],
  ["毎月末 請求書", ["請求書", "2025-07-31", undefined, true, "FREQ=MONTHLY;BYMONTHDAY=-1"]],
  ["毎月第2火曜 資源ゴミ", ["資源ゴミ", "2025-08-12", undefined, true, "FREQ=MONTHLY;BYDAY=2TU"]],
  ["毎月最終金曜 飲み会", ["飲み会", "2025-07-25", undefined, true, "FREQ=MONTHLY;BYDAY=-1FR"]],
  ["毎年8月10日 記念日", ["記念日", "2025-08-10", undefined, true, "FREQ=YEARLY;BYMONTH=8;BYMONTHDAY=10"]],
  ["毎年7/1 更新", ["更新", "2026-07-01", undefined, true, "FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=1"]],
  ["毎月二十五日 家賃", ["家賃", "2025-07-25", undefined, true, "FREQ=MONTHLY;BYMONTHDAY=25"]],
  // Every week or month without a day, every weekend, and words that hold 毎 or 平日: no date.
  ["毎週 会議", ["毎週 会議"]],
  ["毎月 精算", ["毎月 精算"]],
  ["毎週末 ジム", ["毎週末 ジム"]],
  ["毎週日本語教室", ["毎週日本語教室"]],
  ["平日料金 確認", ["平日料金 確認"]],
  ["毎年恒例 行事", ["毎年恒例 行事"]],
  ["毎年2月30日 記念", ["毎年2月30日 記念"]],
  ["毎月32日 精算", ["毎月32日 精算"]],

  // Kanji numerals for counts, days, months and hours.
  ["五日後 提出", ["提出", "2025-07-14", undefined, true]],
  ["三週間後 面談", ["面談", "2025-07-30", undefined, true]],
  ["二か月後 更新", ["更新", "2025-09-09", undefined, true]],
  ["三十分後 電話", ["電話", "2025-07-09", "10:30", false]],
  ["十時 会議", ["会議", "2025-07-09", "10:00", false], ["会議"]],
  ["明日 十時半 会議", ["会議", "2025-07-10", "10:30", false]],
  ["明日 十時十五分 電話", ["電話", "2025-07-10", "10:15", false]],
  ["明日 午後三時 打ち合わせ", ["打ち合わせ", "2025-07-10", "15:00", false]],
  ["八月十日 花火", ["花火", "2025-08-10", undefined, true]],
  ["十二月三十一日 大掃除", ["大掃除", "2025-12-31", undefined, true]],
  ["二十五日まで 支払い", ["支払い", "2025-07-25", undefined, true]],
  ["来月三日 健診", ["健診", "2025-08-03", undefined, true]],
  // Kanji numerals inside words stay words.
  ["一時停止 解除", ["一時停止 解除"]],
  ["三日坊主 脱出", ["三日坊主 脱出"]],
  ["二日酔い 対策", ["二日酔い 対策"]],
  ["一緒に 買い物", ["一緒に 買い物"]],
  ["十分に 休む", ["十分に 休む"]],
  ["三日 休み", ["三日 休み"]],

  // This month, a named month's end, next year.
  ["今月25日 締め", ["締め", "2025-07-25", undefined, true]],
  ["今月の5日 経費", ["経費", "2025-07-05", undefined, true]],
  ["9月末 決算", ["決算", "2025-09-30", undefined, true]],
  ["6月末 締め", ["締め", "2026-06-30", undefined, true]],
  ["9月末までに 報告", ["報告", "2025-09-30", undefined, true]],
  ["報告 9月末まで", ["報告", "2025-09-30", undefined, true]],
  ["九月末 決算", ["決算", "2025-09-30", undefined, true]],
  ["来年3月3日 更新", ["更新", "2026-03-03", undefined, true]],
  ["来年の4/1 入社", ["入社", "2026-04-01", undefined, true]],
  ["来年 海外旅行", ["来年 海外旅行"]],

  // Day words written in kana.
  ["きょう 買い物", ["買い物", "2025-07-09", undefined, true]],
  ["あした 会議", ["会議", "2025-07-10", undefined, true]],
  ["あす 提出", ["提出", "2025-07-10", undefined, true]],
  ["きょう中に 提出", ["提出", "2025-07-09", undefined, true]],
  ["あしたまでに 返信", ["返信", "2025-07-10", undefined, true]],
  ["あしたの朝 散歩", ["散歩", "2025-07-10", "09:00", false]],
  ["あすの10時に面談", ["面談", "2025-07-10", "10:00", false]],
  ["きょうだいに 連絡", ["きょうだいに 連絡"]],
  ["べんきょうする", ["べんきょうする"]],
  ["あすなろ 植える", ["あすなろ 植える"]],

  // The start of next week; half a year on.
  ["週明け 提出", ["提出", "2025-07-14", undefined, true]],
  ["週明けに 連絡", ["連絡", "2025-07-14", undefined, true]],
  ["半年後 点検", ["点検", "2026-01-09", undefined, true]],
  ["1年後 更新", ["更新", "2026-07-09", undefined, true]],

  // A time word before the hour; a range's start, and から or まで after a time.
  ["明日 夕方5時 買い物", ["買い物", "2025-07-10", "17:00", false]],
  ["明日 夕方6時半 ジム", ["ジム", "2025-07-10", "18:30", false]],
  ["深夜2時 作業", ["作業", "2025-07-10", "02:00", false], ["作業"]],
  ["夜中3時 起きる", ["起きる", "2025-07-10", "03:00", false], ["起きる"]],
  ["深夜11時 作業", ["作業", "2025-07-09", "23:00", false], ["作業"]],
  ["明日の深夜1時 リリース", ["リリース", "2025-07-11", "01:00", false]],
  ["明日 深夜0時 締切", ["締切", "2025-07-11", "00:00", false]],
  ["明日 昼1時 ランチ会", ["ランチ会", "2025-07-10", "13:00", false]],
  ["明日 昼12時 ランチ", ["ランチ", "2025-07-10", "12:00", false]],
  ["明日 お昼1時 ランチ", ["ランチ", "2025-07-10", "13:00", false]],
  ["深夜7時 作業", ["深夜7時 作業"]],
  ["15時から 会議", ["会議", "2025-07-09", "15:00", false], ["会議"]],
  ["明日 15時から17時まで 研修", ["研修", "2025-07-10", "15:00", false]],
  ["明日 10時から 面談", ["面談", "2025-07-10", "10:00", false]],
  ["資料 明日15時まで 提出", ["資料 提出", "2025-07-10", "15:00", false]],

  // Days of the calendar people call by name.
  ["大晦日 大掃除", ["大掃除", "2025-12-31", undefined, true]],
  ["大みそか 年越しそば", ["年越しそば", "2025-12-31", undefined, true]],
  ["元日 初詣", ["初詣", "2026-01-01", undefined, true]],
  ["元旦 年賀状", ["年賀状", "2026-01-01", undefined, true]],
  ["年内に 提出", ["提出", "2025-12-31", undefined, true]],
  ["クリスマス パーティー", ["パーティー", "2025-12-25", undefined, true]],
  ["クリスマスイブ ディナー", ["ディナー", "2025-12-24", undefined, true]],
  ["クリスマスまでに 飾り付け", ["飾り付け", "2025-12-25", undefined, true]],
  ["クリスマスケーキ 予約", ["クリスマスケーキ 予約"]],
  ["元旦にやること", ["やること", "2026-01-01", undefined, true]],

  // Words that only hold a day or time word: no date, no time, the title whole.
  ["明日美 誕生日プレゼント", ["明日美 誕生日プレゼント"]],
  ["明日香と ランチ", ["明日香と ランチ"]],
  ["今日子に 電話", ["今日子に 電話"]],
  ["今日太に連絡", ["今日太に連絡"]],
  ["三日天下", ["三日天下"]],
  ["3時間かかる 作業", ["3時間かかる 作業"]],
  ["10分間の休憩", ["10分間の休憩"]],
  ["夜景 撮影", ["夜景 撮影"]],
  ["昼食 準備", ["昼食 準備"]],
  ["朝礼 準備", ["朝礼 準備"]],
  ["明日 昼食 準備", ["昼食 準備", "2025-07-10", undefined, true]],
];

/** [now, input, parse result, memo result when it differs]. */
const DATED: DatedCase[] = [
  [[2025, 9, 10], "毎月31日 精算", ["精算", "2025-10-31", undefined, true, "FREQ=MONTHLY;BYMONTHDAY=31"]],
  [[2024, 2, 10], "毎月末 締め", ["締め", "2024-02-29", undefined, true, "FREQ=MONTHLY;BYMONTHDAY=-1"]],
  [[2025, 3, 1], "毎年2月29日 記念", ["記念", "2028-02-29", undefined, true, "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29"]],
  [[2025, 7, 9, 23, 30], "毎晩9時 日記", ["日記", "2025-07-10", "21:00", false, "FREQ=DAILY"]],
  [[2025, 12, 31, 12], "毎日 日記", ["日記", "2025-12-31", undefined, true, "FREQ=DAILY"]],
  // 週明け from Friday on is the coming Monday; on a Monday, the next one.
  [[2025, 7, 11], "週明け 提出", ["提出", "2025-07-14", undefined, true]],
  [[2025, 7, 13], "週明け 提出", ["提出", "2025-07-14", undefined, true]],
  [[2025, 7, 14], "週明け 提出", ["提出", "2025-07-21", undefined, true]],
  // In the small hours, the coming night is still this one.
  [[2025, 7, 9, 1], "深夜2時 作業", ["作業", "2025-07-09", "02:00", false], ["作業"]],
  [[2025, 7, 9, 3], "深夜2時 作業", ["作業", "2025-07-10", "02:00", false], ["作業"]],
  [[2026, 1, 1, 10], "元日 初詣", ["初詣", "2026-01-01", undefined, true]],
  [[2025, 12, 31, 10], "来年1月5日 仕事始め", ["仕事始め", "2026-01-05", undefined, true]],
  // Santiago's summer time starts at the midnight after Saturday 6 September 2025.
  [[2025, 9, 6, 10], "毎週日曜 掃除", ["掃除", "2025-09-07", undefined, true, "FREQ=WEEKLY;BYDAY=SU"]],
  [[2025, 9, 6, 10], "毎朝7時 散歩", ["散歩", "2025-09-07", "07:00", false, "FREQ=DAILY"]],
];

checkInZones(CASES, DATED);
