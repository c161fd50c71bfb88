// Builds the feed document.
export function feed(items: string[]): string {
  const body = items.map((i) => `<item>${i}</item>`).join("\n");
  return `<?xml version="1.0"?>
<rss>${body}</rss>`;
}
