jsoniq version "1.0";

for $order in collection("orders")
let $total := sum($order.items[].price)
where $total gt 100
return { "id": $order.id, "total": $total }
