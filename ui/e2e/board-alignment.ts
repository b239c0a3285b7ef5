// The page the alignment proof draws: every line kind, wrapped Japanese
// lines, emoji, and a long tail to scroll through.

const HEAD = [
  '# 今週の予定',
  '＃全角の見出し',
  '- 牛乳を買う',
  'ー 長音で始まる行',
  '— em dash の行',
  '- [ ] 空の箱',
  '- [x] 済みの箱は箇条書き',
  '> 引用の行',
  '＞全角の引用',
  '',
  '折り返す長い日本語の行です。吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。',
  '- 箇条書きも長く続くと折り返します。吾輩はここで始めて人間というものを見た。しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。',
  '絵文字 😀🎉👍🏽 と ASCII text mixed with 日本語 and a veryveryveryveryveryverylongwordwithoutanybreakopportunity',
  '#',
  '-',
];

export function alignmentPage(): string {
  const tail = Array.from({ length: 300 }, (_, i) => {
    const kinds = ['# 見出し', '- 項目', '- [ ] 箱', '> 引用', '本文'];
    return `${kinds[i % kinds.length]} ${i + 1} 行目${i % 7 === 0 ? ' 少し長めの行が入ることもあります、ここで折り返しが起きるかもしれません' : ''}`;
  });
  return [...HEAD, ...tail].join('\n');
}

/** Style that shows the editor's own text in ink and hides the layer. */
export const EDITOR_ONLY = `.memo-input { color: #16181d !important; caret-color: transparent !important; }
.memo-layer { visibility: hidden !important; }`;
/**
 * Style that shows the layer alone, every colour as ink. The headings' bold
 * shadow is left out: it paints beside the glyphs and never moves them, and
 * here only where the glyphs are counts.
 */
export const LAYER_ONLY = `.memo-input { caret-color: transparent !important; }
.memo-layer, .memo-layer * { color: #16181d !important; text-shadow: none !important; }`;
/** The layer moved by two pixels: the comparison must see it. */
export const LAYER_SHIFTED = `${LAYER_ONLY}
.memo-layer { transform: translateX(2px); }`;
