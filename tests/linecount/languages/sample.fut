-- "Futhark" 5 lines 2 code 2 comments 1 blanks
-- a comment line
def main (x: i32) = x + 1 -- trailing comment

def s = "-- not a comment"
