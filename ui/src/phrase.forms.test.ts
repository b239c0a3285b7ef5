// Everyday forms of dates and times, each read the same as a task phrase and
// inside a memo, in time zones with and without daylight saving (New York
// shifts at 02:00, Santiago at midnight, so a day there can start at 01:00).
import { checkInZones, type Case, type DatedCase } from "./testing/task-rows";

/** [input, parse result, memo result when it differs]. "Now" is Wednesday 9 July 2025, 10:00. */
const CASES: Case[] = [
  // Weeks run Monday to Sunday: 来週W is day W of next week, 再来週W a week later.
  ["来週月曜 定例", ["定例", "2025-07-14", undefined, true]],
  ["来週水曜 定例", ["定例", "2025-07-16", undefined, true]],
  ["来週日曜 定例", ["定例", "2025-07-20", undefined, true]],
  ["再来週の月曜 面談", ["面談", "2025-07-21", undefined, true]],
  ["再来週日曜 面談", ["面談", "2025-07-27", undefined, true]],
  ["来週 金曜 打ち合わせ", ["打ち合わせ", "2025-07-18", undefined, true]],
  ["再来週 金曜 面談", ["面談", "2025-07-25", undefined, true]],
  ["来週の日程 調整", ["来週の日程 調整"]],
  ["次の月曜 会議", ["会議", "2025-07-14", undefined, true]],
  ["今度の水曜 会議", ["会議", "2025-07-16", undefined, true]],
  ["今度の金曜日までに 報告", ["報告", "2025-07-11", undefined, true]],
  ["次の日 出発", ["次の日 出発"]],
  ["今週金曜 締切", ["締切", "2025-07-11", undefined, true]],
  ["今週の月曜 振り返り", ["振り返り", "2025-07-07", undefined, true]],
  ["今週 日曜 掃除", ["掃除", "2025-07-13", undefined, true]],

  // Full-width digits, slash and colon read as numbers; the title keeps them.
  ["３日後 提出", ["提出", "2025-07-12", undefined, true]],
  ["８／２０ 提出", ["提出", "2025-08-20", undefined, true]],
  ["明日 １０時３０分 会議", ["会議", "2025-07-10", "10:30", false]],
  ["１０時 会議", ["会議", "2025-07-09", "10:00", false], ["会議"]],
  // A memo's clock time takes the ASCII colon only.
  ["明日 10：30 会議", ["会議", "2025-07-10", "10:30", false], ["会議", "2025-07-10"]],
  ["１０時間 勉強", ["１０時間 勉強"]],

  // Offsets from today, and from now for minutes and hours.
  ["3日後 提出", ["提出", "2025-07-12", undefined, true]],
  ["2週間後 面談", ["面談", "2025-07-23", undefined, true]],
  ["1か月後 更新", ["更新", "2025-08-09", undefined, true]],
  ["2ヶ月後 更新", ["更新", "2025-09-09", undefined, true]],
  ["6カ月後 更新", ["更新", "2026-01-09", undefined, true]],
  ["1ヵ月後 更新", ["更新", "2025-08-09", undefined, true]],
  ["30分後 電話", ["電話", "2025-07-09", "10:30", false]],
  ["15時間後 起こす", ["起こす", "2025-07-10", "01:00", false]],
  ["3日間 出張", ["3日間 出張"]],
  ["1日目 研修", ["1日目 研修"]],
  ["2日前 連絡", ["2日前 連絡"]],
  ["1日3回 服薬", ["1日3回 服薬"]],
  ["１日１回 ストレッチ", ["１日１回 ストレッチ"]],

  // Days of this and next month.
  ["15日 支払い", ["支払い", "2025-07-15", undefined, true]],
  ["9日 支払い", ["支払い", "2025-07-09", undefined, true]],
  ["5日 支払い", ["支払い", "2025-08-05", undefined, true]],
  ["来月15日 支払い", ["支払い", "2025-08-15", undefined, true]],
  ["来月の3日 支払い", ["支払い", "2025-08-03", undefined, true]],
  ["月末 締め", ["締め", "2025-07-31", undefined, true]],
  ["今月末までに 締め", ["締め", "2025-07-31", undefined, true]],
  ["来月末 締め", ["締め", "2025-08-31", undefined, true]],
  ["来月 旅行", ["旅行", "2025-08-01", undefined, true]],
  ["今月中に 提出", ["提出", "2025-07-31", undefined, true]],
  ["今週中に 提出", ["提出", "2025-07-13", undefined, true]],
  // A named month's end is that month's, this year's or, once passed, next year's.
  ["3月末 決算", ["決算", "2026-03-31", undefined, true]],
  // Past months, or a span that does not end on a known day: no date.
  ["先月末の 請求", ["先月末の 請求"]],
  ["再来月 旅行", ["再来月 旅行"]],
  ["来月中に 提出", ["来月中に 提出"]],
  ["今月中旬 提出", ["今月中旬 提出"]],

  // Weekends.
  ["週末 大掃除", ["大掃除", "2025-07-12", undefined, true]],
  ["今週末 大掃除", ["大掃除", "2025-07-12", undefined, true]],
  ["来週末 キャンプ", ["キャンプ", "2025-07-19", undefined, true]],
  ["先週末の 写真整理", ["先週末の 写真整理"]],
  ["毎週末 ジム", ["毎週末 ジム"]],

  // A time of day right after a date and の; today's morning and evening.
  ["明後日の朝 ゴミ出し", ["ゴミ出し", "2025-07-11", "09:00", false]],
  ["土曜の夜 飲み会", ["飲み会", "2025-07-12", "20:00", false]],
  ["金曜の夕方 買い物", ["買い物", "2025-07-11", "17:00", false]],
  ["明日の朝ごはん 準備", ["朝ごはん 準備", "2025-07-10", undefined, true]],
  ["今朝 メール確認", ["メール確認", "2025-07-09", "09:00", false]],
  ["今夜 電話", ["電話", "2025-07-09", "20:00", false]],
  ["今晩 洗濯", ["洗濯", "2025-07-09", "20:00", false]],
  ["今夜9時 電話", ["電話", "2025-07-09", "21:00", false]],
  ["今晩8時半 映画", ["映画", "2025-07-09", "20:30", false]],

  // Years: as written, or no date when that day does not exist.
  ["2028年 3月3日 記念日", ["記念日", "2028-03-03", undefined, true]],
  ["2028/3/3 記念日", ["記念日", "2028-03-03", undefined, true]],
  ["2028-03-03 記念日", ["記念日", "2028-03-03", undefined, true]],
  ["令和10年3月3日 記念日", ["記念日", "2028-03-03", undefined, true]],
  ["令和元年5月1日 記念", ["記念", "2019-05-01", undefined, true]],
  ["令和７年２月２９日 記念", ["令和７年２月２９日 記念"]],
  ["2027/2/29 記念", ["2027/2/29 記念"]],

  // What goes with a date or time: a weekday in brackets, a range end, the に of の…に.
  ["3/3(火) 打ち合わせ", ["打ち合わせ", "2026-03-03", undefined, true]],
  ["3月3日（火）打ち合わせ", ["打ち合わせ", "2026-03-03", undefined, true]],
  ["7/15(火曜) 提出", ["提出", "2025-07-15", undefined, true]],
  ["15時〜17時 会議", ["会議", "2025-07-09", "15:00", false], ["会議"]],
  ["明日 15時~17時 会議", ["会議", "2025-07-10", "15:00", false]],
  ["明日 10:00-12:00 会議", ["会議", "2025-07-10", "10:00", false]],
  ["明日 午後1時 〜 午後3時 研修", ["研修", "2025-07-10", "13:00", false]],
  ["7/20〜7/22 出張", ["出張", "2025-07-20", undefined, true]],
  ["月曜〜水曜 研修", ["研修", "2025-07-14", undefined, true]],
  ["明後日の10時に面談", ["面談", "2025-07-11", "10:00", false]],
  ["明日の15時までに 提出", ["提出", "2025-07-10", "15:00", false]],
  ["資料 明日の朝に 送る", ["資料 送る", "2025-07-10", "09:00", false]],
  ["明日の会議 準備", ["会議 準備", "2025-07-10", undefined, true]],

  // Words that only look like dates or times.
  ["日曜大工 道具", ["日曜大工 道具"]],
  ["日曜画家の 展示", ["日曜画家の 展示"]],
  ["月曜病 対策", ["月曜病 対策"]],
  ["金曜会議", ["会議", "2025-07-11", undefined, true]],
  ["土曜出勤", ["出勤", "2025-07-12", undefined, true]],
  ["3時のおやつ", ["3時のおやつ"]],
  ["明日 3時のおやつ", ["3時のおやつ", "2025-07-10", undefined, true]],
  ["10時の休憩 準備", ["10時の休憩 準備"]],
  ["昼休みに散歩", ["昼休みに散歩"]],
  ["明日 朝食を作る", ["朝食を作る", "2025-07-10", undefined, true]],
];

/** [now, input, parse result, memo result when it differs]: month lengths, weekends, midnight and daylight saving. */
const DATED: DatedCase[] = [
  [[2025, 1, 31], "1か月後 更新", ["更新", "2025-02-28", undefined, true]],
  [[2024, 1, 31], "1ヶ月後 更新", ["更新", "2024-02-29", undefined, true]],
  [[2025, 3, 31], "11カ月後 更新", ["更新", "2026-02-28", undefined, true]],
  [[2025, 1, 31], "30日 支払い", ["30日 支払い"]],
  [[2025, 4, 5], "31日 支払い", ["支払い", "2025-05-31", undefined, true]],
  [[2025, 8, 10], "来月31日 支払い", ["支払い", "2025-10-01", undefined, true]],
  [[2025, 12, 20], "来月 旅行", ["旅行", "2026-01-01", undefined, true]],
  [[2025, 12, 20], "来月末 締め", ["締め", "2026-01-31", undefined, true]],
  [[2025, 12, 20], "月末 締め", ["締め", "2025-12-31", undefined, true]],
  [[2025, 7, 12], "週末 掃除", ["掃除", "2025-07-12", undefined, true]],
  [[2025, 7, 13], "週末 掃除", ["掃除", "2025-07-13", undefined, true]],
  [[2025, 7, 13], "来週末 掃除", ["掃除", "2025-07-19", undefined, true]],
  [[2025, 7, 13], "今週中 掃除", ["掃除", "2025-07-13", undefined, true]],
  [[2025, 7, 13], "来週月曜 定例", ["定例", "2025-07-14", undefined, true]],
  [[2025, 7, 14], "今週日曜 掃除", ["掃除", "2025-07-20", undefined, true]],
  [[2025, 7, 9, 23, 30], "1時間後 電話", ["電話", "2025-07-10", "00:30", false]],
  [[2025, 12, 31, 23, 50], "20分後 乾杯", ["乾杯", "2026-01-01", "00:10", false]],
  // Saturday 6 September 2025: Santiago moves to summer time at the midnight after.
  [[2025, 9, 6, 10], "1日後 集合", ["集合", "2025-09-07", undefined, true]],
  [[2025, 9, 6, 10], "明日の朝 集合", ["集合", "2025-09-07", "09:00", false]],
  [[2025, 9, 6, 10], "来週月曜 集合", ["集合", "2025-09-08", undefined, true]],
  // Saturday 8 March 2025: New York moves to summer time the next night.
  [[2025, 3, 8, 10], "3日後 集合", ["集合", "2025-03-11", undefined, true]],
  [[2025, 3, 8, 10], "週末 集合", ["集合", "2025-03-08", undefined, true]],
];

checkInZones(CASES, DATED);
