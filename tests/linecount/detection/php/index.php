<?php
declare(strict_types=1);

// Lists the items.
$items = ['a', 'b', 'c'];
foreach ($items as $item) {
    echo htmlspecialchars($item), "\n";
}
