// Move towards the target at the given speed.
var dx = target_x - x;
var dy = target_y - y;
var dist = point_distance(x, y, target_x, target_y);
if (dist > spd) {
    x += dx / dist * spd;
    y += dy / dist * spd;
}
