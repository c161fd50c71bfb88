namespace Billing

type Invoice =
    { Number: string
      Total: decimal }

module Invoice =
    let create number total
        : Invoice =
        { Number = number; Total = total }
