<#-- The product page. -->
<#import "layout.ftl" as layout>
<@layout.page title="Products">
  <#list products as p>
    <p>${p.name}: ${p.price}</p>
  </#list>
</@layout.page>
