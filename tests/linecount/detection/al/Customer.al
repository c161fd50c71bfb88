codeunit 50100 "Customer Greeter"
{
    // Shows a greeting for the customer.
    procedure Greet(Customer: Record Customer)
    begin
        Message('Hello, %1', Customer.Name);
    end;
}
