import { readFile } from "node:fs/promises";

export async function load(path) {
  const text = await readFile(path, "utf8");
  return JSON.parse(text);
}

const config = await load("config.json");
console.log(config.name);
