import { readFile } from "fs/promises";

interface Settings {
  port: number;
  host?: string;
}

export async function load(path: string): Promise<Settings> {
  const text = await readFile(path, "utf8");
  return JSON.parse(text) as Settings;
}
