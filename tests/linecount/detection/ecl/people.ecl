IMPORT Std;

// People and their ages.
Person := RECORD
    STRING20 name;
    UNSIGNED1 age;
END;

people := DATASET([{'Ann', 34}, {'Bob', 27}], Person);
OUTPUT(SORT(people, age));
