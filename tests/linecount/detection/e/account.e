note
    description: "A bank account."

class
    ACCOUNT

feature -- Access

    balance: INTEGER

feature -- Change

    deposit (amount: INTEGER)
        require
            positive: amount > 0
        do
            balance := balance + amount
        end

end
