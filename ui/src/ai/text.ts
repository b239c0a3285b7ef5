// Anything but white space as the document trims it.
const INK = /[^\t-\r \u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/;

/** Whether anything is left after trimming; stops at the first such character, so a long page costs nothing. */
export const hasText = (text: string) => INK.test(text);
