module main

import os

struct Point {
	x int
	y int
}

fn (p Point) str() string {
	return '(${p.x}, ${p.y})'
}

fn main() {
	println(Point{1, 2})
	println(os.args.len)
}
