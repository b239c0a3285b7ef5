/** A key press as the key handlers read it; `mods` holds c(trl), s(hift), a(lt), m(eta). */
export const keyPress = (key: string, code: string, mods = '') => ({
  key,
  code,
  ctrlKey: mods.includes('c'),
  shiftKey: mods.includes('s'),
  altKey: mods.includes('a'),
  metaKey: mods.includes('m'),
});
