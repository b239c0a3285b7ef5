// The web pages the AI mode offers, in chip order. The first is also the
// page a newly created view opens.
export interface Site {
  label: string;
  url: string;
}

export const SITES: readonly Site[] = [
  { label: 'Claude', url: 'https://claude.ai/new' },
  { label: 'ChatGPT', url: 'https://chatgpt.com/' },
  { label: 'Google', url: 'https://www.google.com/' },
];

export const START_PAGE = SITES[0].url;
